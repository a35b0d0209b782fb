// The questions a person meets, each on a table of what is asked, which
// button Enter presses, and how many boxes one act brings.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "app/Startup.h"
#include "library/ListMask.h"
#include "platform/VisibleText.h"
#include "support/FaultyFileSystem.h"
#include "ui/EventLoop.h"
#include "ui/MainUserInterface.h"

namespace quill::test {
namespace {

using Key = ScriptedToolkit::MessageKey;
using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;

const Lines kSource = {"Global x", "Procedure Alpha(a)", "  ProcedureReturn a", "EndProcedure",
                       "",         "Procedure Beta()",   "EndProcedure",        "x = 1"};

// One box as the person sees it: its title, the button Enter presses, and
// the buttons it offers.
struct Box {
  std::string title;
  Answer enterGives;
  Buttons buttons;
};

class QuestionsTest : public UiTest {
 protected:
  // The window stays open from one case of a table to the next.
  void ShowSession() {
    SetSource(kSource);
    SetLibrary({ShortProcedure("Gamma"), ShortProcedure("Delta")});
    if (!toolkit.Window(MainWindow).open) {
      ASSERT_TRUE(OpenMainWindow(ui));
    }
    RefreshListViews(ui, kBothMask);
  }

  // The boxes shown since the `from`-th.
  std::vector<Box> BoxesShown(std::size_t from = 0) const {
    std::vector<Box> boxes;
    for (std::size_t i = from; i < toolkit.Messages().size(); ++i) {
      const ShownMessageBox& box = toolkit.Messages()[i];
      boxes.push_back({box.title, box.defaultAnswer, box.buttons});
    }
    return boxes;
  }
};

bool operator==(const Box& a, const Box& b) {
  return a.title == b.title && a.enterGives == b.enterGives && a.buttons == b.buttons;
}

void PrintTo(const Box& box, std::ostream* out) {
  *out << "\"" << box.title << "\" Enter=" << AnswerName(box.enterGives) << " "
       << ButtonsName(box.buttons);
}

const Box kReallyDelete{"Wirklich löschen?", Answer::No, Buttons::YesNoDefaultNo};
const Box kDeleteInSource{"In Quellcode löschen?", Answer::No, Buttons::YesNoDefaultNo};

// The hasty hand on the keyboard: Delete and Enter (or Escape) on a row,
// over and over, removes nothing and cuts nothing out of the source.
TEST_F(QuestionsTest, DeleteThenEnterOrEscapeRemovesNothing) {
  struct Case {
    const char* name;
    int listView;
    std::vector<std::function<void(ScriptedToolkit&)>> answers;  // one per box
    int presses;
    std::vector<Box> boxes;
    Names library;
    Names source;
    Lines text;
  };
  const auto enter = [](ScriptedToolkit& t) { t.AnswerMessageByKey(Key::Enter); };
  const auto escape = [](ScriptedToolkit& t) { t.AnswerMessageByKey(Key::Escape); };
  const auto yes = [](ScriptedToolkit& t) { t.AnswerMessage(Answer::Yes); };
  const Case cases[] = {
      {"library: Delete, Enter twice",
       LibraryListView,
       {enter, enter},
       2,
       {kReallyDelete, kReallyDelete},
       {"Gamma", "Delta"},
       {"Alpha", "Beta"},
       kSource},
      {"library: Delete, Escape",
       LibraryListView,
       {escape},
       1,
       {kReallyDelete},
       {"Gamma", "Delta"},
       {"Alpha", "Beta"},
       kSource},
      {"source: Delete, Enter",
       SourceListView,
       {enter},
       1,
       {kReallyDelete},
       {"Gamma", "Delta"},
       {"Alpha", "Beta"},
       kSource},
      // Yes to the first question, then Enter: the row goes, the text stays.
      {"source: Delete, Yes, Enter",
       SourceListView,
       {yes, enter},
       1,
       {kReallyDelete, kDeleteInSource},
       {"Gamma", "Delta"},
       {"Beta"},
       kSource},
      {"source: Delete, Yes, Escape",
       SourceListView,
       {yes, escape},
       1,
       {kReallyDelete, kDeleteInSource},
       {"Gamma", "Delta"},
       {"Beta"},
       kSource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowSession();
    const std::size_t before = toolkit.Messages().size();
    ClickRow(c.listView, 0);
    std::size_t answer = 0;
    for (int press = 0; press < c.presses; ++press) {
      const std::size_t perPress = c.answers.size() / static_cast<std::size_t>(c.presses);
      for (std::size_t i = 0; i < perPress; ++i) c.answers[answer++](toolkit);
      toolkit.UserPressDelete(MainWindow);
    }
    RunLoopThenClose();

    EXPECT_EQ(BoxesShown(before), c.boxes);
    EXPECT_EQ(NamesOf(session.LibraryProcedures), c.library);
    EXPECT_EQ(NamesOf(session.SourceProcedures), c.source);
    EXPECT_EQ(SourceText(), c.text);
  }
}

// A name that reorders or hides what follows is shown with marks where a
// person judges it, and a huge one is cut to a width that fits the screen.
TEST_F(QuestionsTest, NamesAreShownAsTheyAre) {
  const std::string evil =
      "\xE2\x80\xAE"
      "evil";
  const std::string huge(32767, 'N');
  SetSource(kSource);
  SetLibrary({ShortProcedure(evil), ShortProcedure(huge)});
  ShowMainWindow();
  ClickRow(LibraryListView, 0);
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserClick(LibraryRemoveButton);
  ClickRow(LibraryListView, 1);
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserClick(LibraryRemoveButton);
  toolkit.UserActivateRow(LibraryListView, 0);
  Check([this] {
    EXPECT_EQ(toolkit.Window(DescriptionDialog).title, "Beschreibung - \"[U+202E]evil\"");
  });
  toolkit.UserClick(DescriptionCancelButton);
  // The search window's result rows show the name as the list does.
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  TypeSearch("evil");
  Check([this] {
    EXPECT_EQ(toolkit.Control(SearchResultsView).RowTexts(),
              (std::vector<ListRow>{{"[U+202E]evil", "(keine)", "Name"}}));
  });
  RunLoopThenClose();

  EXPECT_EQ(toolkit.Control(LibraryListView).RowTexts().at(0).at(0), "[U+202E]evil");
  ASSERT_EQ(toolkit.Messages().size(), 2u);
  EXPECT_EQ(toolkit.Messages()[0].text,
            "Wollen sie die Prozedur \"[U+202E]evil\" wirklich löschen?");
  EXPECT_EQ(toolkit.Messages()[1].text, "Wollen sie die Prozedur \"" +
                                            std::string(kShownNameCharacters, 'N') +
                                            "\xE2\x80\xA6\" wirklich löschen?");
  // The names themselves are as they were.
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{evil, huge}));
}

// A choice of files that cannot be handed over whole is said so, and nothing
// of it, nor the choice before it, is imported.
TEST_F(QuestionsTest, AnImportChoiceTooLongToHandOverImportsNothing) {
  std::vector<std::string> many;
  for (int i = 0; i < 1000; ++i) {
    many.push_back(dir.file("a-folder-with-a-long-name/a-source-with-a-long-name-" +
                            std::to_string(i) + ".pb"));
  }
  struct Case {
    const char* name;
    std::function<void()> answer;
  };
  const Case cases[] = {
      {"the requester could not hand it over", [this] { toolkit.AnswerOpenFileTooLong(); }},
      {"more than its result area holds", [this, &many] { toolkit.AnswerOpenFile(many); }},
  };
  ShowSession();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = toolkit.Messages().size();
    toolkit.AnswerOpenFile({dir.file("earlier.pb")});
    toolkit.UserClick(ImportBrowseButton);
    c.answer();
    toolkit.AnswerMessage(Answer::Ok);
    toolkit.UserClick(ImportBrowseButton);
    RunLoopThenClose();

    ASSERT_EQ(toolkit.Messages().size(), before + 1);
    const ShownMessageBox& box = toolkit.Messages().back();
    EXPECT_EQ(box.title, "Fehler");
    EXPECT_EQ(box.text,
              "Die gewählten Dateien können nicht importiert werden.\r\rGrund: Ihre Namen sind "
              "zusammen länger als die 10000 Zeichen, die das Dateifenster übergeben kann.\r\rEs "
              "wird nichts importiert; wählen sie weniger Dateien auf einmal.");
    EXPECT_EQ(session.ImportFilesText, "");
    EXPECT_EQ(IsEnabled(ImportButton), false);
  }
}

// The question about called procedures and the refusal of ">>" name a huge
// procedure cut to the width of a screen, too.
TEST_F(QuestionsTest, AHugeNameIsCutInTheCalledProceduresQuestion) {
  const std::string huge(32767, 'N');
  SetSource(kSource);
  SetLibrary(
      {Procedure(huge, "(keine)", {"Procedure " + huge + "()", "  Helfer()", "EndProcedure"}),
       ShortProcedure("Helfer")});
  ShowMainWindow();
  ClickRow(LibraryListView, 0);
  toolkit.AnswerMessage(Answer::Cancel);
  toolkit.UserClick(ToSourceButton);
  RunLoopThenClose();

  ASSERT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(toolkit.Messages()[0].title, "Aufgerufene Prozeduren");
  EXPECT_EQ(
      toolkit.Messages()[0].text.rfind(
          "Die Prozedur \"" + std::string(kShownNameCharacters, 'N') + "\xE2\x80\xA6\" ruft auch",
          0),
      0u)
      << toolkit.Messages()[0].text.substr(0, 200);
  EXPECT_LT(toolkit.Messages()[0].text.size(), 400u);
}

// ---- A whole run: what start-up and shutdown ask and say -------------------

// One run of the program on its own folders and scripted toolkit.
struct ProgramRun {
  ProgramRun()
      : toolkit([this](const std::string& m) { scriptErrors.push_back(m); }),
        session(toolkit, files) {
    session.ProgramDir = programDir.dir();
  }
  // Windows deletes no read-only file: the folders could not be removed, and
  // a later test given the same name would find them.
  ~ProgramRun() {
    for (const TempDir* dir : {&programDir, &project}) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(dir->path())) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
      }
    }
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
  std::string ListPath() const { return programDir.file("Procedures.proc"); }
  std::string SourcePath() const { return project.file("main.pb"); }
  void WriteSettings(const std::string& procedureFile) const {
    WriteFileBytes(programDir.file("Quillstash.ini"),
                   "[Path]\r\nProcedureFile = " + procedureFile + "\r\n");
  }
  // "<<" of the first source procedure: the library holds something the
  // files do not.
  void CollectAProcedure() {
    toolkit.UserSelectRow(SourceListView, 0);
    toolkit.UserClick(ToLibraryButton);
  }
  void Start() {
    toolkit.QueueClose(MainWindow);
    MainUserInterface userInterface(session, toolkit);
    RunQuillstash(session, SourcePath(), userInterface);
    toolkit.VerifyScriptConsumed();
  }

  TempDir programDir;
  TempDir project;
  std::vector<std::string> scriptErrors;
  ScriptedToolkit toolkit;
  test::FaultyFileSystem files;
  Session session;
};

// A box shown in a run, with the words its text must hold.
struct Said {
  std::string title;
  Answer enterGives;
  Buttons buttons;
  std::vector<std::string> words;
};

// The boxes shown are the ones said, in order: title, buttons, Enter's
// answer, and the words their text must hold.
template <typename Shown>
void ExpectSaid(const Shown& shown, const std::vector<Said>& said) {
  ASSERT_EQ(shown.size(), said.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].title, said[i].title);
    EXPECT_EQ(shown[i].defaultAnswer, said[i].enterGives);
    EXPECT_EQ(shown[i].buttons, said[i].buttons);
    for (const std::string& word : said[i].words) {
      EXPECT_NE(shown[i].text.find(word), std::string::npos) << word << " in " << shown[i].text;
    }
  }
}

constexpr char kSourceAsWritten[] = "Procedure Alpha()\r\nEndProcedure\r\n";
constexpr char kSourceWithLf[] = "Procedure Alpha()\nEndProcedure\n";

void MakeReadOnly(const std::string& path) {
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
}

// Nothing at stake, nothing asked; something at stake, one message that says
// why, in German, and the requester to save it elsewhere.
TEST(QuestionsRunTest, ShutdownAsksOnlyWhereSomethingIsAtStakeAndSaysWhyOnce) {
  const std::string listBytes = ProcedureFileBytes({ShortProcedure("Gamma")});
  struct Case {
    const char* name;
    std::function<void(ProgramRun&)> arrange;
    bool collect;
    std::vector<Said> said;
    int requesters;
  };
  const Said unsavedList{"Nicht gespeichert",
                         Answer::Ok,
                         Buttons::Ok,
                         {"Die Prozeduren-Liste konnte nicht", "endet Quillstash"}};
  const auto withWords = [](Said said, std::vector<std::string> words) {
    said.words.insert(said.words.end(), words.begin(), words.end());
    return said;
  };
  const Case cases[] = {
      {"a read-only source that already holds the text",
       [](ProgramRun& run) {
         WriteFileBytes(run.SourcePath(), kSourceAsWritten);
         MakeReadOnly(run.SourcePath());
       },
       false,
       {},
       0},
      {"a read-only source the run did not change, in another line end",
       [](ProgramRun& run) {
         WriteFileBytes(run.SourcePath(), kSourceWithLf);
         MakeReadOnly(run.SourcePath());
       },
       false,
       {},
       0},
      {"a read-only list the run did not change",
       [&listBytes](ProgramRun& run) {
         WriteFileBytes(run.ListPath(), listBytes + "trailing bytes the writer drops");
         MakeReadOnly(run.ListPath());
       },
       false,
       {},
       0},
      {"a read-only list the run changed",
       [&listBytes](ProgramRun& run) {
         WriteFileBytes(run.ListPath(), listBytes);
         MakeReadOnly(run.ListPath());
       },
       true,
       {withWords(unsavedList, {"Grund: schreibgeschützt"})},
       1},
      {"an empty list that is missing and cannot be made",
       [](ProgramRun& run) { run.WriteSettings(run.programDir.file("gone/Procedures.proc")); },
       false,
       {{"Fehler",
         Answer::Ok,
         Buttons::Ok,
         {"kann nicht geöffnet werden", "Grund: existiert nicht"}}},
       0},
      {"no list named",
       [](ProgramRun& run) { run.WriteSettings(""); },
       false,
       {{"Fehler", Answer::Ok, Buttons::Ok, {"Grund: es ist kein Dateiname angegeben"}}},
       0},
      {"no list named, and the run collected a procedure",
       [](ProgramRun& run) { run.WriteSettings(""); },
       true,
       {{"Fehler", Answer::Ok, Buttons::Ok, {"Grund: es ist kein Dateiname angegeben"}},
        withWords(unsavedList, {"Grund: es ist kein Dateiname angegeben"})},
       1},
      {"a folder as the list",
       [](ProgramRun& run) {
         std::filesystem::remove(run.ListPath());
         std::filesystem::create_directory(run.ListPath());
       },
       false,
       {{"Fehler",
         Answer::Ok,
         Buttons::Ok,
         {"kann nicht geöffnet werden", "Grund: ist ein Ordner"}}},
       0},
      // Not "could not be read, replace it?": a folder is no list to replace.
      {"a folder as the list, and the run collected a procedure",
       [](ProgramRun& run) {
         std::filesystem::remove(run.ListPath());
         std::filesystem::create_directory(run.ListPath());
       },
       true,
       {{"Fehler", Answer::Ok, Buttons::Ok, {"Grund: ist ein Ordner"}},
        withWords(unsavedList, {"Grund: ist ein Ordner"})},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run;
    WriteFileBytes(run.SourcePath(), kSourceAsWritten);
    WriteFileBytes(run.ListPath(), ProcedureFileBytes({}));
    c.arrange(run);
    if (c.collect) run.CollectAProcedure();
    for (const Said& said : c.said) {
      if (said.buttons == Buttons::Ok) run.toolkit.AnswerMessage(Answer::Ok);
    }
    for (int i = 0; i < c.requesters; ++i) run.toolkit.AnswerOpenFile({});
    run.Start();

    EXPECT_EQ(run.scriptErrors, std::vector<std::string>{});
    ExpectSaid(run.toolkit.Messages(), c.said);
    EXPECT_EQ(run.toolkit.Requesters().size(), static_cast<std::size_t>(c.requesters));
  }
}

// The words of each question fit the moment it comes at, and a list that has
// loaded is no longer treated as unread.
TEST(QuestionsRunTest, TheWordsFitTheMoment) {
  const std::string gamma = ProcedureFileBytes({ShortProcedure("Gamma")});
  const std::string unreadable = "ProcFileV0 from an older program";
  struct Case {
    const char* name;
    std::function<void(ProgramRun&)> script;
    std::vector<Said> said;
    std::function<void(ProgramRun&)> check;
  };
  const Said autoSave{"Automatisches Speichern?", Answer::Yes, Buttons::YesNoCancel, {}};
  const Case cases[] = {
      // One message, with the reason and the way out; Enter ("Zurück") keeps
      // the list and its work loaded, and the exit saves it once the disk
      // has room again.
      {"a list switch whose save fails",
       [&](ProgramRun& run) {
         WriteFileBytes(run.project.file("other.proc"), gamma);
         run.CollectAProcedure();
         run.toolkit.QueueAction([&run] { run.files.Inject(test::Fault::DiskFull); });
         run.toolkit.AnswerOpenFile({run.project.file("other.proc")});
         run.toolkit.AnswerMessage(Answer::Yes);  // Automatisches Speichern?
         run.toolkit.AnswerMessageByKey(ScriptedToolkit::MessageKey::Enter);
         run.toolkit.UserClick(LibraryFileBrowseButton);
         run.toolkit.QueueAction([&run] { run.files.Heal(); });
       },
       {autoSave,
        {"Nicht gespeichert",
         Answer::Ok,
         Buttons::Ok,
         {"Die Prozeduren-Liste konnte nicht in die Datei",
          "Grund: kein Platz mehr auf dem Datenträger",
          "mit \"Zurück\" bleibt die Liste mit ihrer Arbeit geladen."}}},
       [&](ProgramRun& run) {
         EXPECT_EQ(run.session.ProcedureFile, run.ListPath());
         EXPECT_NE(ReadFileBytes(run.ListPath()).find("Alpha"), std::string::npos);
       }},
      // An unread list kept (Enter), the work beside it fails: the question
      // says what each button does at a list switch; "Nicht speichern" loads
      // the chosen list.
      {"a list switch that keeps an unread list and cannot save beside it",
       [&](ProgramRun& run) {
         WriteFileBytes(run.ListPath(), unreadable);
         WriteFileBytes(run.project.file("other.proc"), gamma);
         run.toolkit.AnswerMessage(Answer::Ok);  // the unread list at start-up
         run.CollectAProcedure();
         run.toolkit.QueueAction([&run] { run.files.Inject(test::Fault::DiskFull); });
         run.toolkit.AnswerOpenFile({run.project.file("other.proc")});
         run.toolkit.AnswerMessage(Answer::Yes);  // Automatisches Speichern?
         run.toolkit.AnswerMessageByKey(ScriptedToolkit::MessageKey::Enter);
         run.toolkit.AnswerButton(1);  // Nicht speichern
         run.toolkit.UserClick(LibraryFileBrowseButton);
         run.toolkit.QueueAction([&run] { run.files.Heal(); });
       },
       {{"Fehler!", Answer::Ok, Buttons::Ok, {"ist ungültig oder zu alt."}},
        autoSave,
        {"Prozeduren-Liste ersetzen?", Answer::No, Buttons::YesNoDefaultNo, {}},
        {"Nicht gespeichert",
         Answer::Ok,
         Buttons::Ok,
         {"Grund: kein Platz mehr auf dem Datenträger",
          "mit \"Nicht speichern\" wird die gewählte Liste geladen, ohne die Prozeduren-Liste "
          "zu speichern;"}}},
       [&](ProgramRun& run) {
         EXPECT_EQ(run.session.ProcedureFile, run.project.file("other.proc"));
         EXPECT_EQ(ReadFileBytes(run.ListPath()), unreadable);
       }},
      {"a list that failed at start-up and loads later is read",
       [&](ProgramRun& run) {
         WriteFileBytes(run.ListPath(), unreadable);
         run.toolkit.AnswerMessage(Answer::Ok);  // the unread list at start-up
         run.toolkit.QueueAction([&] { WriteFileBytes(run.ListPath(), gamma); });
         run.toolkit.AnswerOpenFile({run.ListPath()});
         run.toolkit.AnswerMessage(Answer::No);  // Automatisches Speichern?
         run.toolkit.UserClick(LibraryFileBrowseButton);
         run.CollectAProcedure();
       },
       {{"Fehler!", Answer::Ok, Buttons::Ok, {"ist ungültig oder zu alt."}},
        {"Automatisches Speichern?", Answer::Yes, Buttons::YesNoCancel, {}}},
       [](ProgramRun& run) {
         EXPECT_NE(ReadFileBytes(run.ListPath()).find("Alpha"), std::string::npos);
       }},
      {"a list another program deleted while the run changed it",
       [&](ProgramRun& run) {
         WriteFileBytes(run.ListPath(), gamma);
         run.toolkit.QueueAction([&run] { std::filesystem::remove(run.ListPath()); });
         run.CollectAProcedure();
         run.toolkit.AnswerMessageByKey(ScriptedToolkit::MessageKey::Enter);
       },
       {{"Datei gelöscht",
         Answer::Yes,
         Buttons::YesNo,
         {"von einem anderen Programm gelöscht", "neu angelegt werden?"}}},
       [](ProgramRun& run) {
         EXPECT_NE(ReadFileBytes(run.ListPath()).find("Alpha"), std::string::npos);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run;
    WriteFileBytes(run.SourcePath(), kSourceAsWritten);
    WriteFileBytes(run.ListPath(), ProcedureFileBytes({}));
    run.toolkit.AnswerOkBoxesAutomatically();
    c.script(run);
    run.Start();

    EXPECT_EQ(run.scriptErrors, std::vector<std::string>{});
    ExpectSaid(run.toolkit.Messages(), c.said);
    c.check(run);
  }
}

}  // namespace
}  // namespace quill::test
