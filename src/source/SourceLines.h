#pragma once

// SourceLines: the source's lines, one element per line without its line end
// (library/LineList.h: views into the bytes the list keeps).
#include "library/LineList.h"
