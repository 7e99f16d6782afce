#pragma once
// The record list: twenty positions a page, a cursor to retrieve one.

namespace quil {

struct MainContext;
struct Next;

// The page the list shows (positions base + 1 to base + 20) and its cursor
// row. A record view opened from the list keeps them for the way back.
struct RecordListPlace {
  int base = 0;
  int cursorRow = 1;
};

struct RecordList {
  // The first page with the cursor at the top, unless the list is shown
  // again where it was left.
  RecordListPlace place;
  Next show(MainContext& c) const;
};

}  // namespace quil
