#include <array>

#include "cli/Commands.h"

namespace quill::cli {
namespace {

constexpr OptionRule kJsonOption{"--json", "", "", "Ausgabe als JSON (Aufbau: docs/cli-json.md)."};

constexpr std::array kScanOptions{
    kJsonOption,
    OptionRule{"--code", "", "",
               "Auch den Code jeder Prozedur ausgeben; als Text folgt jede Codezeile,\n"
               "mit einem Tabulator davor, auf die Zeile ihrer Prozedur."},
};

constexpr std::array kListOptions{kJsonOption};

constexpr std::array kShowOptions{
    OptionRule{"--code", "", "", "Nur den Code ausgeben."},
    OptionRule{"--description", "", "", "Nur die Beschreibung ausgeben."},
};

constexpr std::array kSearchOptions{
    OptionRule{"--ignore-case", "-i", "", "Groß- und Kleinschreibung nicht unterscheiden."},
    OptionRule{"--in", "", "FELDER",
               "Nur in diesen Feldern suchen, durch Kommas getrennt:\n"
               "name, parameters, description, code (Vorgabe: alle)."},
    kJsonOption,
};

constexpr std::array kImportOptions{
    OptionRule{"--recursive", "-r", "",
               "Ordner samt Unterordnern nach .pb- und .pbi-Dateien durchsuchen,\n"
               "in sortierter Reihenfolge."},
};

constexpr std::array kDescribeOptions{
    OptionRule{"--text", "", "TEXT", "Die neue Beschreibung; ein leerer Text löscht sie."},
    OptionRule{"--file", "", "DATEI",
               "Die neue Beschreibung aus einer Datei (ohne das Zeilenende nach\n"
               "ihrer letzten Zeile)."},
};

constexpr std::array kInsertOptions{
    OptionRule{"--line", "", "N",
               "Vor Zeile N einfügen (N = Zeilenzahl + 1: ganz am Ende der Datei)."},
};

constexpr std::array kExportOptions{
    OptionRule{"--format", "", "FORMAT", "templates, json oder pb (verlangt)."},
    OptionRule{"--output", "-o", "DATEI",
               "In diese Datei schreiben statt auf die Ausgabe (\"-\": auf die Ausgabe)."},
};

constexpr std::array kCommands{
    Command{"scan", "scan [--json] [--code] DATEI...",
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
    Command{"search", "search [-i] [--in FELDER] [--json] LISTE.proc TEXT",
            "Zeigt wie list die Prozeduren, deren Name, Parameter, Beschreibung oder Code\n"
            "TEXT enthält.",
            kSearchOptions, RunSearchCommand},
    Command{"import", "import [-r] LISTE.proc PFAD...",
            "Liest die Prozeduren der Quelldateien in die Liste ein, wie \"Importieren\".\n"
            "Doppelte Namen werden eindeutig gemacht; eine fehlende Liste wird angelegt.",
            kImportOptions, RunImportCommand},
    Command{"merge",
            "merge LISTE.proc ANDERE.proc...",
            "Hängt die Prozeduren der anderen Listen hinten an, wie \"Mischen\". Ist eine\n"
            "davon nicht lesbar, bleibt die Liste unverändert.",
            {},
            RunMergeCommand},
    Command{"remove",
            "remove LISTE.proc NAME|#NUMMER",
            "Entfernt eine Prozedur aus der Liste.",
            {},
            RunRemoveCommand},
    Command{"describe", "describe LISTE.proc NAME|#NUMMER (--text TEXT | --file DATEI)",
            "Setzt die Beschreibung einer Prozedur.", kDescribeOptions, RunDescribeCommand},
    Command{"insert", "insert [--line N] LISTE.proc NAME|#NUMMER QUELLE.pb",
            "Fügt eine Prozedur der Liste in eine Quelldatei ein, wie \">>\": mit einer\n"
            "Leerzeile davor und danach, vor Zeile N oder am Ende, vor den Einstellungen\n"
            "des PureBasic-Editors. Die Zeilenenden der Datei bleiben, wie sie sind.",
            kInsertOptions, RunInsertCommand},
    Command{"export", "export --format templates|json|pb [-o DATEI] LISTE.proc",
            "Schreibt die Liste als Code-Vorlagen der PureBasic-IDE (templates), als JSON\n"
            "oder als eine PureBasic-Include-Datei (pb), jede Beschreibung als Kommentar\n"
            "über ihrer Prozedur.",
            kExportOptions, RunExportCommand},
    Command{"import-templates",
            "import-templates LISTE.proc VORLAGEN",
            "Hängt die Code-Vorlagen einer Vorlagen-Datei der PureBasic-IDE, die eine\n"
            "Prozedur enthalten, an die Liste an; Ordner werden aufgelöst.",
            {},
            RunImportTemplatesCommand},
};

}  // namespace

std::span<const Command> AllCommands() {
  return kCommands;
}

}  // namespace quill::cli
