// Every key the word processor obeys, the command it gives and, for the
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
    {function(1), {}, &W::top, Help::Normal, "  F1", " TOP"},
    {function(2), {}, &W::bottom, Help::Normal, "   F2", "  BOT"},
    {function(3), {}, &W::deleteLine, Help::Normal, "   F3", " -LINE"},
    {function(4), {}, &W::addLine, Help::Normal, "    F4", " +LINE"},
    {function(5), {}, &W::save, Help::Normal, "    F5", "  SAVE"},
    {function(6), {}, &W::load, Help::Normal, "    F6", "  LOAD"},
    {function(7), {}, &W::print, Help::Normal, "    F7", "  PRINT"},
    {function(8), {}, &W::setMargins, Help::Normal, "    F8", " MARG"},
    {function(9), {}, &W::clearText, Help::Normal, "    F9", " CLEAR"},
    {function(10), {}, &W::reform, Help::Normal, "    F10", "  REFORM"},
    {Key::typed(key::kEsc), {}, &W::quit, Help::Normal, "   <ESC>", "  QUIT"},
    // Where the terminal cannot tell that Alt is held.
    {extended(key::kF11), {}, &W::askForAltHelp, Help::Normal, "   ALT        ", "  -MORE-      "},

    {alt(1), shift(1), &W::centreLine, Help::Alt, "ALT+F1...", "CENTER   "},
    {alt(2), shift(2), &W::pageBreak, Help::Alt, "+F2.....", "PAGE    "},
    {alt(3), shift(3), &W::find, Help::Alt, "+F3....", "FIND   "},
    {alt(4), shift(4), &W::mark, Help::Alt, "+F4...", "MARK  "},
    {alt(5), shift(5), &W::copyBlock, Help::Alt, "+F5....", "COPY   "},
    {alt(6), shift(6), &W::moveBlock, Help::Alt, "+F6....", "MOVE  "},
    {alt(7), shift(7), &W::deleteBlock, Help::Alt, "+F7.....", "-BLOCK  "},
    {alt(10), shift(10), &W::merge, Help::Alt, "+F10...", "\x19MERGE  "},
    // Named on the Alt help, for the other programs' second copy; nothing
    // here.
    {extended(key::kAltEsc), {}, nullptr, Help::Alt, "+<ESC> ", "QUIL 2"},

    {Key::typed(key::kEnter), {}, &W::newLine, Help::None, {}, {}},
    {extended(key::kDown), control('J'), &W::nextLine, Help::None, {}, {}},
    {extended(key::kUp), {}, &W::up, Help::None, {}, {}},
    {extended(key::kPageUp), {}, &W::pageUp, Help::None, {}, {}},
    {extended(key::kPageDown), {}, &W::pageDown, Help::None, {}, {}},
    {extended(key::kRight), {}, &W::right, Help::None, {}, {}},
    {extended(key::kLeft), {}, &W::left, Help::None, {}, {}},
    {extended(key::kHome), control('K'), &W::home, Help::None, {}, {}},
    {extended(key::kEnd), {}, &W::end, Help::None, {}, {}},
    {Key::typed(key::kTab), {}, &W::tab, Help::None, {}, {}},
    {Key::typed(key::kBackspace), {}, &W::rubOut, Help::None, {}, {}},
    {extended(key::kDelete), {}, &W::deleteCharacter, Help::None, {}, {}},
    {extended(key::kInsert), {}, &W::toggleInsertMode, Help::None, {}, {}},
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
