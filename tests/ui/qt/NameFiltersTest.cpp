/*
 * Checks, one table row per case, how a string of labels and patterns separated by bars turns into
 * the list of name filters Qt's file dialogs use. The result is converted to std::string so that a
 * mismatch prints readable text, and the row's name tells which case failed.
 */
#include "ui/qt/NameFilters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

std::vector<std::string> Strings(const QStringList& list) {
  std::vector<std::string> result;
  for (const QString& item : list) result.push_back(item.toStdString());
  return result;
}

TEST(NameFiltersTest, EachPairBecomesTheLabelWithItsPatternsInParentheses) {
  struct Row {
    const char* name;
    std::string filter;
    std::vector<std::string> filters;
  };
  // A label is never shortened, so one that already names its pattern shows it twice. Both *.* and
  // an empty pattern become *, and the semicolon between patterns becomes a space.
  const Row rows[] = {
      {"procedure lists",
       "Prozeduren-Listen (*.proc)|*.proc|Alle Dateien (*.*)|*.*",
       {"Prozeduren-Listen (*.proc) (*.proc)", "Alle Dateien (*.*) (*)"}},
      {"three pairs",
       "PureBasic Source (*.pb)|*.pb|PureBasic Include (*.pbi)|*.pbi|Alle Dateien (*.*)|*.*",
       {"PureBasic Source (*.pb) (*.pb)", "PureBasic Include (*.pbi) (*.pbi)",
        "Alle Dateien (*.*) (*)"}},
      {"several patterns", "Quellcodes|*.pb; *.pbi", {"Quellcodes (*.pb *.pbi)"}},
      {"label without pattern dropped", "Quellcodes|*.pb|Rest", {"Quellcodes (*.pb)"}},
      {"empty pattern matches all", "Alles|", {"Alles (*)"}},
      {"no filter", "", {}},
      {"windows-1252 label",
       "Pr\xFC"
       "fung|*.txt",
       {"Prüfung (*.txt)"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Strings(NameFilters(row.filter)), row.filters) << row.name;
  }
}

}  // namespace
}  // namespace quill
