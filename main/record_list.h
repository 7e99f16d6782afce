#pragma once
// The record list: twenty positions a page, a cursor to retrieve one.

#include "main/main_context.h"

namespace quil {

struct Next;

struct RecordList {
  enum class Page { First, Same };
  Page page = Page::First;
  Next show(MainContext& c) const;
};

}  // namespace quil
