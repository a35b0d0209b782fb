#include <array>

#include "cli/Commands.h"

namespace quill::cli {
namespace {

constexpr OptionRule kSyntaxOption{
    "--syntax", "", "REGELN",
    "Quelldateien nach diesen Regeln lesen: strict (Vorgabe; die strengen Regeln\n"
    "des Programms) oder purebasic (wie PureBasic: Module, Makros, Tabulatoren,\n"
    "mehrere Anweisungen in einer Zeile). Die Einstellung des Programms gilt hier\n"
    "nicht."};

constexpr OptionRule kJsonOption{"--json", "", "", "Ausgabe als JSON (Aufbau: docs/cli-json.md)."};

constexpr std::array kScanOptions{
    kJsonOption,
    kSyntaxOption,
    OptionRule{"--code", "", "",
               "Auch den Code jeder Prozedur ausgeben; als Text folgt jede Codezeile,\n"
               "mit einem Tabulator davor, auf die Zeile ihrer Prozedur."},
};

constexpr std::array kListOptions{kJsonOption};

constexpr std::array kImportTemplatesOptions{kSyntaxOption};

constexpr std::array kShowOptions{
    OptionRule{"--code", "", "", "Nur den Code ausgeben."},
    OptionRule{"--description", "", "", "Nur die Beschreibung ausgeben."},
};

constexpr std::array kSearchOptions{
    OptionRule{"--exact", "", "",
               "TEXT als ein Stück suchen, Leerzeichen eingeschlossen, Groß- und\n"
               "Kleinschreibung genau wie angegeben."},
    OptionRule{"--ignore-case", "-i", "",
               "Mit --exact: Groß- und Kleinschreibung nicht unterscheiden."},
    OptionRule{"--in", "", "FELDER",
               "Nur in diesen Feldern suchen, durch Kommas getrennt:\n"
               "name, parameters, description, code (Vorgabe: alle)."},
    kJsonOption,
};

constexpr OptionRule kSkipIdenticalOption{
    "--skip-identical", "", "",
    "Prozeduren übergehen, die mit Name, Parametern, Code und\n"
    "Beschreibung schon in der Liste stehen (Zeilenenden,\n"
    "Leerzeichen am Zeilenende und die Zeilen \"Herkunft:\" und\n"
    "\"Ordner:\" zählen nicht, eine fehlende Beschreibung auch\n"
    "nicht); sagt, wie viele es waren. Fehlt nur der Prozedur\n"
    "der Liste eine Beschreibung, erhält sie die der übergangenen."};

constexpr std::array kImportOptions{
    OptionRule{"--recursive", "-r", "",
               "Ordner samt Unterordnern nach .pb- und .pbi-Dateien durchsuchen,\n"
               "in sortierter Reihenfolge."},
    kSkipIdenticalOption,
    OptionRule{"--description-from-comments", "", "",
               "Die Kommentarzeilen direkt über jeder Prozedur, ohne ihr \";\" und ein\n"
               "Leerzeichen danach, werden ihre Beschreibung."},
    OptionRule{"--note-origin", "", "",
               "Jede Beschreibung endet mit der Zeile \"Herkunft: DATEI, Zeile N\" (die\n"
               "Datei vom angegebenen Pfad aus)."},
    kSyntaxOption,
};

constexpr std::array kMergeOptions{kSkipIdenticalOption};

constexpr std::array kDescribeOptions{
    OptionRule{"--text", "", "TEXT", "Die neue Beschreibung; ein leerer Text löscht sie."},
    OptionRule{"--file", "", "DATEI",
               "Die neue Beschreibung aus einer Datei (ohne das Zeilenende nach\n"
               "ihrer letzten Zeile)."},
};

constexpr std::array kInsertOptions{
    OptionRule{"--line", "", "N",
               "Vor Zeile N einfügen (N = Zeilenzahl + 1: ganz am Ende der Datei)."},
    OptionRule{"--at", "", "ZEILE[xSPALTE]",
               "Einfügen, wo der Cursor der PureBasic-IDE steht (%CURSOR): vor der\n"
               "Prozedur, die die Zeile enthält, und vor den Kommentarzeilen direkt\n"
               "über ihr, sonst vor der Zeile; nie nach den Einstellungen der IDE.\n"
               "Ist NAME leer oder findet nichts, gilt der Name am Cursor (SPALTE)."},
    OptionRule{"--force", "", "", "Auch einfügen, wenn die Quelldatei den Namen schon definiert."},
    OptionRule{"--with-needed", "", "",
               "Auch die Prozeduren der Liste einfügen, die sie aufruft (und die diese\n"
               "aufrufen) und die der Quelldatei fehlen, die aufgerufenen zuerst."},
    kSyntaxOption,
};

constexpr std::array kAddOptions{
    OptionRule{"--at", "", "ZEILE[xSPALTE]",
               "Die Prozedur, die diese Zeile enthält (%CURSOR der PureBasic-IDE)."},
    OptionRule{"--all", "", "", "Jede Prozedur der Quelldatei."},
    OptionRule{"--description-from-comments", "", "",
               "Die Kommentarzeilen direkt über der Prozedur, ohne ihr \";\" und ein\n"
               "Leerzeichen danach, werden ihre Beschreibung."},
    OptionRule{"--with-needed", "", "",
               "Auch die Prozeduren der Quelldatei speichern, die sie aufruft (und die\n"
               "diese aufrufen) und die der Liste fehlen."},
    kSyntaxOption,
};

constexpr std::array kIdeToolsOptions{
    OptionRule{"--install", "", "",
               "Die Werkzeuge hinter denen der IDE in ihre Werkzeug-Datei\n"
               "eintragen; schon eingetragene werden erneuert. Vorgabe:\n"
               "~/.purebasic/tools.prefs, unter Windows\n"
               "%APPDATA%\\PureBasic\\Tools.prefs. Die Datei von vor der ersten\n"
               "Einrichtung bleibt als TOOLS.prefs.bak."},
    OptionRule{"--remove", "", "",
               "Die Werkzeuge von Quillstash wieder aus der Werkzeug-Datei nehmen;\n"
               "die anderen werden neu durchgezählt, wie die IDE sie zählt."},
};

constexpr std::array kExportOptions{
    OptionRule{"--format", "", "FORMAT", "templates, json oder pb (verlangt)."},
    OptionRule{"--output", "-o", "DATEI",
               "In diese Datei schreiben statt auf die Ausgabe (\"-\": auf die Ausgabe)."},
};

constexpr std::array kCommands{
    Command{"scan", "scan [--json] [--code] [--syntax REGELN] DATEI...",
            "Listet die Prozeduren jeder PureBasic-Quelldatei auf, eine Zeile je Prozedur:\n"
            "Datei, Startzeile, Zeilenzahl, Name und Parameter, durch Tabulatoren getrennt.",
            kScanOptions, RunScanCommand},
    Command{"list", "list [--json] LISTE.proc",
            "Zeigt die Prozeduren einer Prozeduren-Liste, eine Zeile je Prozedur: Nummer,\n"
            "Name, Parameter, Zeilenanzahl und ob sie eine Beschreibung hat (Ja/Nein).",
            kListOptions, RunListCommand},
    Command{"show", "show [--code | --description] LISTE.proc NAME|#NUMMER",
            "Gibt den Code einer Prozedur aus und, nach einer Leerzeile, ihre Beschreibung.",
            kShowOptions, RunShowCommand},
    Command{"search", "search [--exact [-i]] [--in FELDER] [--json] LISTE.proc TEXT",
            "Sucht wie das Suchfenster: zeigt wie list die Prozeduren, in deren Name,\n"
            "Parametern, Beschreibung oder Code jedes Wort von TEXT steht, gleich in\n"
            "welcher Schreibung; Treffer im Namen zuerst, dann in den Parametern, der\n"
            "Beschreibung und dem Code.",
            kSearchOptions, RunSearchCommand},
    Command{"import",
            "import [-r] [--skip-identical] [--description-from-comments] [--note-origin] "
            "[--syntax REGELN] LISTE.proc PFAD...",
            "Liest die Prozeduren der Quelldateien in die Liste ein, wie \"Importieren\".\n"
            "Doppelte Namen werden eindeutig gemacht; eine fehlende Liste wird angelegt.",
            kImportOptions, RunImportCommand},
    Command{"merge", "merge [--skip-identical] LISTE.proc ANDERE.proc...",
            "Hängt die Prozeduren der anderen Listen hinten an, wie \"Mischen\". Ist eine\n"
            "davon nicht lesbar, bleibt die Liste unverändert.",
            kMergeOptions, RunMergeCommand},
    Command{"remove",
            "remove LISTE.proc NAME|#NUMMER",
            "Entfernt eine Prozedur aus der Liste.",
            {},
            RunRemoveCommand},
    Command{"describe", "describe LISTE.proc NAME|#NUMMER (--text TEXT | --file DATEI)",
            "Setzt die Beschreibung einer Prozedur.", kDescribeOptions, RunDescribeCommand},
    Command{"insert",
            "insert [--line N | --at ZEILE[xSPALTE]] [--force] [--with-needed] [--syntax REGELN] "
            "LISTE.proc NAME|#NUMMER QUELLE.pb",
            "Fügt eine Prozedur der Liste in eine Quelldatei ein, wie \">>\": mit einer\n"
            "Leerzeile davor und danach, vor Zeile N oder am Ende, vor den Einstellungen\n"
            "des PureBasic-Editors. Jede Zeile der Datei behält ihr Zeilenende; die neuen\n"
            "Zeilen nehmen das Zeilenende der Zeile, hinter der sie stehen.\n"
            "Definiert die Datei den Namen schon (in beliebiger Schreibweise), wird\n"
            "nichts eingefügt. Ruft sie Prozeduren der Liste auf, die der Datei fehlen,\n"
            "nennt insert sie; --with-needed fügt sie mit ein.",
            kInsertOptions, RunInsertCommand},
    Command{"add",
            "add (--at ZEILE[xSPALTE] | --all) [--description-from-comments] [--with-needed] "
            "[--syntax REGELN] "
            "LISTE.proc QUELLE.pb",
            "Speichert eine Prozedur der Quelldatei in der Liste, wie \"<<\": die, in der\n"
            "die Zeile liegt, oder mit --all jede. Doppelte Namen werden eindeutig\n"
            "gemacht; eine fehlende Liste wird angelegt. Ruft sie Prozeduren der Datei\n"
            "auf, die der Liste fehlen, nennt add sie; --with-needed speichert sie mit.",
            kAddOptions, RunAddCommand},
    Command{"export", "export --format templates|json|pb [-o DATEI] LISTE.proc",
            "Schreibt die Liste als Code-Vorlagen der PureBasic-IDE (templates, in den\n"
            "Ordnern ihrer Zeilen \"Ordner: A/B\"), als JSON\n"
            "oder als eine PureBasic-Include-Datei (pb), jede Beschreibung als Kommentar\n"
            "über ihrer Prozedur.",
            kExportOptions, RunExportCommand},
    Command{"import-templates", "import-templates [--syntax REGELN] LISTE.proc VORLAGEN",
            "Hängt die Code-Vorlagen einer Vorlagen-Datei der PureBasic-IDE an die Liste\n"
            "an, jede unter dem Namen der Prozedur, die ihr Code definiert (eine mit\n"
            "zwei Prozeduren wird zwei Einträge, eine ohne behält ihre Bezeichnung); die\n"
            "Bezeichnung kommt in die Beschreibung, der Ordner als Zeile \"Ordner: A/B\".",
            kImportTemplatesOptions, RunImportTemplatesCommand},
    Command{"ide-tools", "ide-tools [--install | --remove [TOOLS.prefs]]",
            "Zeigt die Werkzeuge für \"Werkzeuge konfigurieren\" der PureBasic-IDE:\n"
            "\"Prozedur aus Bibliothek einfügen\" (das Wort am Cursor), \"Prozedur in\n"
            "Bibliothek speichern\" (die Prozedur am Cursor), \"Quillstash öffnen\" und\n"
            "\"Prozedur suchen und einfügen\" (das Suchfenster mit dem Wort am Cursor),\n"
            "mit der Prozeduren-Liste aus den Einstellungen des Programms.\n"
            "Die IDE schreibt ihre Werkzeug-Datei neu, wenn ihr Werkzeug-Dialog\n"
            "bestätigt wird: --install also bei geschlossener IDE aufrufen.",
            kIdeToolsOptions, RunIdeToolsCommand},
};

}  // namespace

std::span<const Command> AllCommands() {
  return kCommands;
}

}  // namespace quill::cli
