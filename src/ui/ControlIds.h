#pragma once

namespace quill {

// The numbers by which the toolkit, the handlers and the tests address the
// program's windows.
enum WindowId : int {
  MainWindow = 0,
  DescriptionDialog = 1,
  SearchWindow = 2,
};

// The numbers of the controls, unique across all windows. The gaps are
// deliberate: the numbers are the program's own, not an index.
enum ControlId : int {
  // MainWindow, in the order of creation.
  ProceduresFrame = 0,
  LibraryLabel = 1,
  LibraryListView = 2,
  LibraryRemoveButton = 3,
  SourceLabel = 4,
  SourceListView = 5,
  SourceRemoveButton = 6,
  ToSourceButton = 10,
  ToLibraryButton = 11,
  OptionsFrame = 20,
  LibraryFileLabel = 21,
  LibraryFileField = 22,
  LibraryFileBrowseButton = 23,
  MergeLabel = 25,
  MergeFileField = 26,
  MergeBrowseButton = 27,
  MergeButton = 28,
  ImportLabel = 29,
  ImportFilesField = 30,
  ImportBrowseButton = 31,
  ImportButton = 32,

  // DescriptionDialog.
  DescriptionField = 100,
  DescriptionOkButton = 101,
  DescriptionCancelButton = 102,

  // SearchWindow, in the order of creation.
  SearchLabel = 200,
  SearchField = 201,
  SearchResultsView = 202,
  SearchPreview = 203,
  SearchInsertButton = 204,
  SearchShowButton = 205,
  SearchCalledLabel = 206,  // under the preview: what ">>" of the hit brings along
};

// The commands of the list views' context menu.
enum MenuCommand : int {
  CopyCommand = 1,  // ">>" in the library, "<<" in the source
  RemoveCommand = 2,
  DescriptionCommand = 3,
  SearchCommand = 4,
  SyntaxCommand = 5,  // "PureBasic-&Regeln beim Lesen", in the source list's menu
};

}  // namespace quill
