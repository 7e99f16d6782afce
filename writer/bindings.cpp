// Every key the word processor obeys, the command it gives, whether the
// command changes whole lines (Ctrl-Z can take that back) and, for the
// commands the help lines name, their part of the help: the key loop and
// the help lines both read this table. Typed characters are not in it;
// keys that are in neither do nothing.

#include "writer/writer_program.h"

namespace quil {
namespace {

constexpr Key function(int n) { return Key::extended(static_cast<std::uint8_t>(key::kF1 + n - 1)); }
constexpr Key alt(int n) { return Key::extended(static_cast<std::uint8_t>(key::kAltF1 + n - 1)); }
// Some consoles never send Alt with a function key: Shift gives the same
// commands.
constexpr Key shift(int n) { return Key::extended(static_cast<std::uint8_t>(key::kShiftF1 + n - 1)); }
constexpr Key extended(key::Scan scan) { return Key::extended(scan); }
constexpr Key control(char letter) { return Key::typed(static_cast<char>(letter - 'A' + 1)); }

}  // namespace

using W = WriterProgram;

// The parts of each page of help in the order the lines show them.
const W::Binding W::kBindings[] = {
    {function(1), {}, &W::top, false, Help::Normal, "  F1", " TOP"},
    {function(2), {}, &W::bottom, false, Help::Normal, "   F2", "  BOT"},
    {function(3), {}, &W::deleteLine, true, Help::Normal, "   F3", " -LINE"},
    {function(4), {}, &W::addLine, true, Help::Normal, "    F4", " +LINE"},
    {function(5), {}, &W::save, false, Help::Normal, "    F5", "  SAVE"},
    {function(6), {}, &W::load, true, Help::Normal, "    F6", "  LOAD"},
    {function(7), {}, &W::print, false, Help::Normal, "    F7", "  PRINT"},
    {function(8), {}, &W::setMargins, false, Help::Normal, "    F8", " MARG"},
    {function(9), {}, &W::clearText, true, Help::Normal, "    F9", " CLEAR"},
    {function(10), {}, &W::reform, true, Help::Normal, "    F10", "  REFORM"},
    {Key::typed(key::kEsc), {}, &W::quit, false, Help::Normal, "   <ESC>", "  QUIT"},
    // Where the terminal cannot tell that Alt is held.
    {extended(key::kF11), {}, &W::askForAltHelp, false, Help::Normal, "   ALT        ", "  -MORE-      "},

    {alt(1), shift(1), &W::centreLine, true, Help::Alt, "ALT+F1...", "CENTER   "},
    {alt(2), shift(2), &W::pageBreak, true, Help::Alt, "+F2.....", "PAGE    "},
    {alt(3), shift(3), &W::find, false, Help::Alt, "+F3....", "FIND   "},
    {alt(4), shift(4), &W::mark, false, Help::Alt, "+F4...", "MARK  "},
    {alt(5), shift(5), &W::copyBlock, true, Help::Alt, "+F5....", "COPY   "},
    {alt(6), shift(6), &W::moveBlock, true, Help::Alt, "+F6....", "MOVE  "},
    {alt(7), shift(7), &W::deleteBlock, true, Help::Alt, "+F7.....", "-BLOCK  "},
    {alt(10), shift(10), &W::merge, true, Help::Alt, "+F10...", "\x19MERGE  "},
    // Named on the Alt help, for the other programs' second copy; nothing
    // here.
    {extended(key::kAltEsc), {}, nullptr, false, Help::Alt, "+<ESC> ", "QUIL 2"},

    {Key::typed(key::kEnter), {}, &W::newLine, false, Help::None, {}, {}},
    {extended(key::kDown), control('J'), &W::nextLine, false, Help::None, {}, {}},
    {extended(key::kUp), {}, &W::up, false, Help::None, {}, {}},
    {extended(key::kPageUp), {}, &W::pageUp, false, Help::None, {}, {}},
    {extended(key::kPageDown), {}, &W::pageDown, false, Help::None, {}, {}},
    {extended(key::kRight), {}, &W::right, false, Help::None, {}, {}},
    {extended(key::kLeft), {}, &W::left, false, Help::None, {}, {}},
    {extended(key::kHome), control('K'), &W::home, false, Help::None, {}, {}},
    {extended(key::kEnd), {}, &W::end, false, Help::None, {}, {}},
    {Key::typed(key::kTab), {}, &W::tab, false, Help::None, {}, {}},
    {Key::typed(key::kBackspace), {}, &W::rubOut, false, Help::None, {}, {}},
    {extended(key::kDelete), {}, &W::deleteCharacter, false, Help::None, {}, {}},
    {extended(key::kInsert), {}, &W::toggleInsertMode, false, Help::None, {}, {}},
    {control('Z'), {}, &W::undo, false, Help::None, {}, {}},
};

const W::Binding* W::bindingFor(const Key& pressed) {
  for (const Binding& binding : kBindings)
    if (binding.key == pressed || (binding.secondKey && binding.secondKey == pressed)) return &binding;
  return nullptr;
}

HelpPage W::helpPage(Help page) {
  HelpPage help;
  for (const Binding& binding : kBindings) {
    if (binding.page != page) continue;
    help.upper += binding.upperHelp;
    help.lower += binding.lowerHelp;
  }
  return help;
}

}  // namespace quil
