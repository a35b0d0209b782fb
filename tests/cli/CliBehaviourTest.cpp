// What every subcommand shares: help, version, usage errors, and never
// rewriting a list it could not read.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "cli/Commands.h"

namespace quill {
namespace {

using test::Outcome;
using test::RunCli;

TEST(CliBehaviourTest, HelpOfTheProgramAndOfEverySubcommand) {
  const Outcome program = RunCli(QUILLSTASH_EXAMPLES_DIR, {"--help"});
  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(program.err, "");
  for (const cli::Command& command : cli::AllCommands()) {
    const std::string synopsis(command.synopsis);
    EXPECT_NE(program.out.find("  " + synopsis + "\n"), std::string::npos) << synopsis;

    const Outcome help = RunCli(QUILLSTASH_EXAMPLES_DIR, {std::string(command.name), "x", "-h"});
    EXPECT_EQ(help.status, 0) << synopsis;
    EXPECT_EQ(help.out.substr(0, 24 + synopsis.size()), "Aufruf: quillstash-cli " + synopsis + "\n")
        << synopsis;
    EXPECT_EQ(help.err, "") << synopsis;
  }
}

TEST(CliBehaviourTest, VersionComesFromTheBuild) {
  const Outcome outcome = RunCli(QUILLSTASH_EXAMPLES_DIR, {"--version"});
  EXPECT_EQ(outcome.out, "quillstash-cli " + std::string(cli::ProgramVersion()) + "\n");
  EXPECT_EQ(cli::ProgramVersion().find_first_not_of("0123456789."), std::string::npos);
  EXPECT_EQ(outcome.status, 0);
}

TEST(CliBehaviourTest, UsageErrorsExitWithTwoBeforeTouchingAnyFile) {
  struct Row {
    std::vector<std::string> args;
    std::string errStart;
  };
  const std::vector<Row> rows = {
      {{}, "Aufruf: quillstash-cli BEFEHL"},
      {{"lst", "x.proc"}, "Unbekannter Befehl \"lst\".\n\nAufruf: quillstash-cli BEFEHL"},
      {{"scan"}, "Keine Datei angegeben.\n\nAufruf: quillstash-cli scan [--json]"},
      {{"scan", "-x", "a.pb"}, "Unbekannte Option \"-x\".\n\nAufruf: quillstash-cli scan"},
      {{"list"}, "Zu wenige Argumente.\n\nAufruf: quillstash-cli list"},
      {{"list", "a.proc", "b.proc"}, "Zu viele Argumente."},
      {{"list", "--json=yes", "a.proc"}, "Die Option \"--json\" nimmt keinen Wert."},
      {{"export", "a.proc"}, "Das Format fehlt: --format templates, json oder pb."},
      {{"export", "a.proc", "--format"}, "Die Option \"--format\" verlangt einen Wert (FORMAT)."},
      {{"export", "--format=xml", "a.proc"},
       "Unbekanntes Format \"xml\" (templates, json oder pb)."},
      {{"describe", "a.proc", "X"}, "--text oder --file fehlt."},
      {{"describe", "a.proc", "X", "--text", "t", "--file", "f"},
       "Bitte nur eine von --text und --file angeben."},
      {{"insert", "--line", "0", "a.proc", "X", "s.pb"}, "--line verlangt eine Zeilennummer ab 1."},
      {{"insert", "--line", "3x", "a.proc", "X", "s.pb"}, "--line verlangt eine Zeilennummer"},
      {{"insert", "--at", "0x1", "a.proc", "X", "s.pb"},
       "--at verlangt eine Stelle ZEILE oder ZEILExSPALTE, ab 1."},
      {{"insert", "--at", "3x", "a.proc", "X", "s.pb"}, "--at verlangt eine Stelle"},
      {{"insert", "--at", "3y2", "a.proc", "X", "s.pb"}, "--at verlangt eine Stelle"},
      {{"insert", "--line", "2", "--at", "3", "a.proc", "X", "s.pb"},
       "Bitte nur eine von --line und --at angeben."},
      {{"add", "a.proc", "s.pb"}, "Bitte genau eine von --at und --all angeben."},
      {{"add", "--all", "--at", "3", "a.proc", "s.pb"},
       "Bitte genau eine von --at und --all angeben."},
      {{"add", "--at", "x3", "a.proc", "s.pb"}, "--at verlangt eine Stelle"},
      {{"ide-tools", "tools.prefs"}, "Eine Werkzeug-Datei gilt nur mit --install oder --remove."},
      {{"ide-tools", "--install", "--remove"},
       "Bitte nur eine von --install und --remove angeben."},
      {{"search", "--in", "name,names", "a.proc", "x"},
       "Unbekanntes Feld \"names\" für --in (name, parameters, description, code)."},
      {{"import", "a.proc"}, "Zu wenige Argumente."},
      {{"merge", "a.proc"}, "Zu wenige Argumente."},
  };
  test::TempDir work;
  for (const Row& row : rows) {
    const Outcome outcome = RunCli(work.dir(), row.args);
    const std::string call = row.args.empty() ? "(none)" : row.args.front();
    EXPECT_EQ(outcome.status, 2) << call;
    EXPECT_EQ(outcome.err.substr(0, row.errStart.size()), row.errStart) << call;
    EXPECT_EQ(outcome.out, "") << call;
  }
  EXPECT_EQ(std::filesystem::is_empty(work.path()), true);
}

TEST(CliBehaviourTest, ListThatCannotBeReadIsNeverRewritten) {
  test::TempDir work;
  // "ProcFileV1", one record announced, and the file ends inside its name.
  const std::string truncated = std::string("ProcFileV1\x01\x00\x05\x00Gre", 17);
  test::WriteFileBytes(work.file("bad.proc"), truncated);
  test::WriteList(work.file("good.proc"), test::SampleLibrary());
  const std::string good = test::ReadFileBytes(work.file("good.proc"));
  test::WriteFileBytes(work.file("a.pb"), "Procedure A()\nEndProcedure\n");
  test::WriteFileBytes(work.file("t.txt"), "TEMPLATES:1.0\n\nTemplate: A\n  Code: Procedure A()\n");
  std::filesystem::create_directory(work.path() / "folder.proc");
  const std::string badPath = test::AbsoluteIn(work, "bad.proc");
  const std::string invalid = "Fehler!: Die Datei \"" + badPath + "\" ist ungültig oder zu alt.\n";

  struct Row {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Row> rows = {
      {{"list", "bad.proc"}, invalid},
      {{"export", "--format", "json", "bad.proc"}, invalid},
      {{"remove", "bad.proc", "Greet"}, invalid},
      {{"describe", "bad.proc", "#1", "--text", "x"}, invalid},
      {{"import", "bad.proc", "a.pb"}, invalid},
      {{"merge", "bad.proc", "good.proc"}, invalid},
      {{"merge", "good.proc", "bad.proc"},
       invalid + "Die Liste \"good.proc\" bleibt unverändert.\n"},
      {{"import-templates", "bad.proc", "t.txt"}, invalid},
      {{"insert", "bad.proc", "#1", "a.pb"}, invalid},
      {{"import", "folder.proc", "a.pb"},
       "Fehler: Die Datei \"" + test::AbsoluteIn(work, "folder.proc") +
           "\" kann nicht geöffnet werden.\n\nGrund: ist ein Ordner\n"},
      {{"list", "missing.proc"},
       "Fehler: Die Datei \"" + test::AbsoluteIn(work, "missing.proc") +
           "\" kann nicht geöffnet werden.\n\nGrund: existiert nicht\n"},
  };
  for (const Row& row : rows) {
    const Outcome outcome = RunCli(work.dir(), row.args);
    EXPECT_EQ(outcome.status, 1) << row.args[0] << " " << row.args[1];
    EXPECT_EQ(outcome.err, row.err) << row.args[0] << " " << row.args[1];
    EXPECT_EQ(outcome.out, "") << row.args[0];
  }
  EXPECT_EQ(test::ReadFileBytes(work.file("bad.proc")), truncated);
  EXPECT_EQ(test::ReadFileBytes(work.file("good.proc")), good);
  EXPECT_EQ(test::ReadFileBytes(work.file("a.pb")), "Procedure A()\nEndProcedure\n");
  EXPECT_EQ(std::filesystem::exists(work.path() / "missing.proc"), false);
}

}  // namespace
}  // namespace quill
