#include "data/vcard.h"

#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <optional>

#include "common/text.h"
#include "data/text_conversion.h"

namespace quil::data {
namespace {

struct OwnProperty {
  int field;
  std::string_view name;
};
// The fields of a record that vCard has no property for.
constexpr std::array<OwnProperty, 5> kOwnProperties = {{
    {field::kSalutation, "X-QUIL-SALUTATION"},
    {field::kRecordType, "X-QUIL-RECORD-TYPE"},
    {field::kSubType, "X-QUIL-SUB-RECORD-TYPE"},
    {field::kVariable, "X-QUIL-VARIABLE"},
    {field::kExpirationDate, "X-QUIL-EXPIRATION-DATE"},
}};

// The lines of the text, without their line ends, one at a time.
class PhysicalLines {
 public:
  explicit PhysicalLines(std::string_view text) : text_(text) {
    if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) text_.remove_prefix(kByteOrderMark.size());
  }

  bool atEnd() const { return ended_; }
  int number() const { return number_; }
  // The next line without taking it.
  std::string_view peek() const { return text_.substr(0, lineLength()); }

  std::string_view take() {
    const std::size_t length = lineLength();
    const std::string_view line = text_.substr(0, length);
    if (length == text_.size()) {
      ended_ = true;
      text_ = {};
    } else {
      text_.remove_prefix(length + lineEndLength(text_, length));
    }
    ++number_;
    return line;
  }

 private:
  std::size_t lineLength() const {
    std::size_t end = 0;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    return end;
  }

  std::string_view text_;
  int number_ = 1;
  bool ended_ = false;
};

// Where the name and parameters end: the first colon outside quotes.
std::size_t valueColon(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

bool isQuotedPrintable(std::string_view line) {
  const std::size_t colon = valueColon(line);
  return upperCase(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// Whether a line is the text given, without regard to case or to blanks at
// its ends.
bool isLine(std::string_view line, std::string_view text) {
  return sameIgnoringCase(trimmedView(line), text);
}

struct ContentLine {
  int number;
  std::string text;
};

// Unfolds the lines: a line that starts with a blank or tab continues the
// one before, and a quoted-printable value ending in "=" goes on on the next.
class ContentLines {
 public:
  explicit ContentLines(std::string_view text) : lines_(text) {}

  bool next(ContentLine& line) {
    if (lines_.atEnd()) return false;
    line.number = lines_.number();
    line.text.assign(lines_.take());
    while (!lines_.atEnd()) {
      if (!line.text.empty() && line.text.back() == '=' && isQuotedPrintable(line.text)) {
        line.text.pop_back();
        line.text += lines_.take();
        continue;
      }
      const std::string_view following = lines_.peek();
      if (following.empty() || (following[0] != ' ' && following[0] != '\t')) break;
      line.text += lines_.take().substr(1);
    }
    return true;
  }

 private:
  PhysicalLines lines_;
};

// Parts of the text between the separators that are not inside quotes.
std::vector<std::string_view> splitOutsideQuotes(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == separator && !quoted) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The types the choice of telephone and address asks about, as bits; the
// others are not kept.
constexpr std::array<std::string_view, 14> kKnownTypes = {"work",   "home",      "pref", "cell",  "mobile",
                                                          "iphone", "voice",     "fax",  "pager", "modem",
                                                          "video",  "textphone", "bbs",  "isdn"};

constexpr unsigned typeBit(std::string_view type) {
  for (std::size_t i = 0; i < kKnownTypes.size(); ++i)
    if (kKnownTypes[i] == type) return 1u << i;
  return 0;
}

struct Property {
  std::string name;      // upper case, without a group
  unsigned types = 0;    // of kKnownTypes
  std::string encoding;  // lower case
  std::string charset;
  std::string value;

  void addType(std::string_view type) {
    type = trimmedView(type);
    for (std::size_t i = 0; i < kKnownTypes.size(); ++i)
      if (sameIgnoringCase(type, kKnownTypes[i])) types |= 1u << i;
  }
};

std::string_view unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

void addParameter(Property& property, std::string_view parameter) {
  const std::size_t equals = parameter.find('=');
  if (equals == std::string_view::npos) {
    // Version 2.1 names types and encodings bare: "TEL;WORK;VOICE:".
    const std::string_view bare = trimmedView(parameter);
    for (const std::string_view encoding : {"quoted-printable", "base64", "8bit", "7bit"})
      if (sameIgnoringCase(bare, encoding)) {
        property.encoding = encoding;
        return;
      }
    property.addType(bare);
    return;
  }
  const std::string_view key = trimmedView(parameter.substr(0, equals));
  const std::string_view value = parameter.substr(equals + 1);
  if (sameIgnoringCase(key, "type")) {
    for (const std::string_view type : splitOutsideQuotes(unquoted(value), ','))
      property.addType(unquoted(type));
  } else if (sameIgnoringCase(key, "encoding")) {
    property.encoding = lowerCase(trimmedView(unquoted(value)));
  } else if (sameIgnoringCase(key, "charset")) {
    property.charset = trimmedView(unquoted(value));
  } else if (sameIgnoringCase(key, "pref")) {
    // 1 is the most preferred of 1 to 100.
    if (trimmedView(unquoted(value)) == "1") property.types |= typeBit("pref");
  }
}

std::optional<Property> parseProperty(std::string_view line) {
  const std::size_t colon = valueColon(line);
  if (colon == std::string_view::npos) return std::nullopt;
  const std::vector<std::string_view> parts = splitOutsideQuotes(line.substr(0, colon), ';');
  Property property;
  std::string_view name = trimmedView(parts.front());
  if (const std::size_t point = name.rfind('.'); point != std::string_view::npos)
    name.remove_prefix(point + 1);
  if (name.empty()) return std::nullopt;
  property.name = upperCase(name);
  for (std::size_t i = 1; i < parts.size(); ++i) addParameter(property, parts[i]);
  property.value = std::string(line.substr(colon + 1));
  return property;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string quotedPrintableDecoded(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '=' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 &&
        hexDigit(value[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

// One card as its lines were read, with what was wrong with it.
struct Card {
  int line = 0;
  std::string version = "3.0";
  std::vector<Property> properties;
  std::optional<std::string> fault;
};

class ValueReader {
 public:
  explicit ValueReader(const Card& card) : oldStyle_(card.version == "2.1") {}

  // The value split at the separators that are not escaped, each part
  // still escaped.
  std::vector<std::string> rawParts(std::string_view value, char separator) const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '\\') {
        ++i;
      } else if (value[i] == separator) {
        parts.emplace_back(value.substr(start, i - start));
        start = i + 1;
      }
    }
    parts.emplace_back(value.substr(std::min(start, value.size())));
    return parts;
  }

  std::vector<std::string> components(std::string_view value) const {
    std::vector<std::string> parts = rawParts(value, ';');
    for (std::string& part : parts) part = text(part);
    return parts;
  }

  // A component of several values ("Jean,Marie") with the values joined by
  // a blank.
  std::string joinedValues(std::string_view component) const {
    if (oldStyle_) return text(component);
    std::string out;
    for (const std::string& part : rawParts(component, ',')) {
      if (part.empty()) continue;
      if (!out.empty()) out += ' ';
      out += text(part);
    }
    return out;
  }

  // Version 2.1 escapes only the semicolon; later versions also the comma,
  // the backslash and the line end.
  std::string text(std::string_view value) const {
    if (value.find('\\') == std::string_view::npos) return std::string(value);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] != '\\' || i + 1 == value.size()) {
        out += value[i];
        continue;
      }
      const char next = value[i + 1];
      // Some programs escape the quote too, whatever the version.
      if (next == ';' || next == '"' || (!oldStyle_ && (next == ',' || next == '\\' || next == ':'))) {
        out += next;
        ++i;
      } else if (!oldStyle_ && (next == 'n' || next == 'N')) {
        out += '\n';
        ++i;
      } else {
        out += value[i];
      }
    }
    return out;
  }

 private:
  bool oldStyle_;
};

bool hasType(const Property& property, std::string_view type) {
  return (property.types & typeBit(type)) != 0;
}

bool isVoice(const Property& phone) {
  for (const char* other : {"fax", "pager", "modem", "video", "textphone", "bbs", "isdn"})
    if (hasType(phone, other)) return false;
  return true;
}

// The telephone is the number dialed and printed in the directory: a
// preferred voice number, else work voice, else mobile, else home, else any
// that a person answers. A fax or a pager never; it ranks below nothing.
int telephoneRank(const Property& phone) {
  if (hasType(phone, "fax") || hasType(phone, "pager")) return -1;
  const bool voice = isVoice(phone);
  if (voice && hasType(phone, "pref")) return 5;
  if (voice && hasType(phone, "work")) return 4;
  if (hasType(phone, "cell") || hasType(phone, "mobile") || hasType(phone, "iphone")) return 3;
  if (voice && hasType(phone, "home")) return 2;
  return 1;
}

// The character sets the values of a file are in: each value's own CHARSET,
// else the one the file is read in. Each set is opened once for the file.
class ValueCharsets {
 public:
  explicit ValueCharsets(Charset* fileCharset) : fileCharset_(fileCharset) {}

  // The value as UTF-8, quoted-printable decoded; nothing, with the fault,
  // when its set is unknown or the value is not in it.
  std::optional<std::string> decoded(const Property& property, std::string& fault) {
    std::string value = property.value;
    if (property.encoding == "quoted-printable") value = quotedPrintableDecoded(value);
    Charset* charset = property.charset.empty() ? fileCharset_ : named(property.charset);
    if (!charset) {
      fault = "a value in the unknown character set " + property.charset;
      return std::nullopt;
    }
    if (charset->isUtf8()) return value;
    Charset::Decoded converted = charset->toUtf8(value);
    if (converted.badByte) {
      fault = "a value that is not " + charset->name() + " text";
      return std::nullopt;
    }
    return std::move(converted.utf8);
  }

 private:
  Charset* named(const std::string& name) {
    const std::string key = lowerCase(name);
    auto found = named_.find(key);
    if (found == named_.end()) found = named_.emplace(key, Charset::named(name)).first;
    return found->second.get();
  }

  Charset* fileCharset_;
  std::map<std::string, std::unique_ptr<Charset>> named_;
};

// A telephone as it is typed: "tel:+1-555-0100;ext=102" (a vCard 4.0 URI)
// gives "+1-555-0100 ext. 102"; the URI's other parameters are dropped.
std::string dialledNumber(std::string value) {
  const bool uri = lowerCase(value.substr(0, 4)) == "tel:";
  if (uri) value.erase(0, 4);
  std::string number;
  std::size_t start = 0;
  for (bool first = true; start <= value.size(); first = false) {
    std::size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    const std::string part = value.substr(start, end - start);
    start = end + 1;
    if (first) {
      number = part;
    } else if (lowerCase(trimmedView(part).substr(0, 4)) == "ext=") {
      number += " ext. " + trimmed(trimmedView(part).substr(4));
    } else if (!uri) {
      number += ";" + part;
    }
  }
  return number;
}

// Builds a contact from a card's properties in the order they come: the
// first N, FN and ORG count, the address and telephone are picked from all
// of their kind, notes are joined.
class ContactBuilder {
 public:
  ContactBuilder(const Card& card, ValueCharsets& charsets, std::string& fault)
      : reader_(card), charsets_(charsets), fault_(fault) {
    contact_.line = card.line;
  }

  void take(const Property& property) {
    const std::string& name = property.name;
    if (name == "N" && !hasName_) {
      takeName(property);
    } else if (name == "FN" && fullName_.empty()) {
      fullName_ = reader_.text(decoded(property));
    } else if (name == "ORG" && fields()[field::kCompany].empty()) {
      takeOrganisation(property);
    } else if (name == "ADR") {
      ++addresses_;
      std::vector<std::string> parts = reader_.components(decoded(property));
      parts.resize(7);
      const int rank = addressRank(property, parts);
      if (addresses_ == 1 || rank > addressRank_) {
        address_ = std::move(parts);
        addressRank_ = rank;
      }
    } else if (name == "TEL") {
      ++telephones_;
      const int rank = telephoneRank(property);
      if (rank >= 0 && (!phone_ || rank > telephoneRank(*phone_))) phone_ = &property;
    } else if (name == "EMAIL" && !trimmedView(property.value).empty()) {
      contact_.leaveOut(LeftOut::EmailAddress);
    } else if (name == "TITLE" && !trimmedView(property.value).empty()) {
      contact_.leaveOut(LeftOut::JobTitle);
    } else if (name == "NOTE") {
      const std::string note = reader_.text(decoded(property));
      std::string& notes = fields()[field::kNotes];
      notes += notes.empty() || note.empty() ? note : " " + note;
    } else {
      takeOwnProperty(property);
    }
  }

  std::optional<Contact> finish() {
    RecordFields& f = fields();
    if (!hasName_ && !fullName_.empty() && fullName_ != f[field::kCompany]) {
      takeFullName(fullName_, contact_);
      given_ = f[field::kFirstName];
    }
    if (!ownSalutation_) f[field::kSalutation] = given_;
    if (!address_.empty()) takeAddress(address_);
    if (phone_) f[field::kTelephone] = dialledNumber(reader_.text(decoded(*phone_)));
    contact_.leaveOut(LeftOut::FurtherTelephone, telephones_ - (phone_ ? 1 : 0));
    contact_.leaveOut(LeftOut::FurtherAddress, addresses_ - (address_.empty() ? 0 : 1));
    if (!fault_.empty()) return std::nullopt;
    return contact_;
  }

 private:
  RecordFields& fields() { return contact_.fields; }

  std::string decoded(const Property& property) {
    std::string fault;
    std::optional<std::string> value = charsets_.decoded(property, fault);
    if (!value && fault_.empty()) fault_ = fault;
    return value.value_or("");
  }

  void takeName(const Property& property) {
    std::vector<std::string> parts = reader_.rawParts(decoded(property), ';');
    parts.resize(5);
    for (std::string& part : parts) part = reader_.joinedValues(part);
    given_ = parts[1];
    RecordFields& f = fields();
    f[field::kLastName] =
        parts[0].empty() || parts[4].empty() ? parts[0] + parts[4] : parts[0] + ", " + parts[4];
    f[field::kFirstName] = firstNameAndInitial(parts[1], parts[2]);
    f[field::kTitle] = parts[3];
    hasName_ = !(parts[0].empty() && parts[1].empty() && parts[2].empty());
  }

  void takeOrganisation(const Property& property) {
    std::string company;
    for (const std::string& unit : reader_.components(decoded(property))) {
      if (unit.empty()) continue;
      if (!company.empty()) company += ", ";
      company += unit;
    }
    fields()[field::kCompany] = company;
  }

  void takeOwnProperty(const Property& property) {
    for (const OwnProperty& own : kOwnProperties) {
      if (property.name != own.name) continue;
      fields()[own.field] = reader_.text(decoded(property));
      if (own.field == field::kSalutation) ownSalutation_ = contact_.ownRecord = true;
    }
  }

  // An address that says where (city, region or postal code), work or
  // preferred first, before one that is a label in its street alone; among
  // labels the work one, as among the others.
  static int addressRank(const Property& address, const std::vector<std::string>& parts) {
    const bool structured = !(parts[3].empty() && parts[4].empty() && parts[5].empty());
    const bool work = hasType(address, "work");
    if (!structured) return work ? 1 : 0;
    if (work) return 4;
    return hasType(address, "pref") ? 3 : 2;
  }

  void takeAddress(const std::vector<std::string>& parts) {
    std::string street;
    for (const int part : {2, 1, 0}) {
      if (parts[part].empty()) continue;
      if (!street.empty()) street += ", ";
      street += parts[part];
    }
    RecordFields& f = fields();
    f[field::kStreet] = street;
    f[field::kCityState] = cityAndState(parts[3], parts[4]);
    f[field::kZipCode] = parts[5];
    if (!trimmedView(parts[6]).empty()) contact_.leaveOut(LeftOut::Country);
  }

  const ValueReader reader_;
  ValueCharsets& charsets_;
  std::string& fault_;
  Contact contact_;
  // The components of the address taken so far; none before the first.
  std::vector<std::string> address_;
  int addressRank_ = 0;
  const Property* phone_ = nullptr;
  int addresses_ = 0;
  int telephones_ = 0;
  std::string fullName_;
  bool hasName_ = false;
  bool ownSalutation_ = false;
  std::string given_;
};

// A card whose values cannot all be read gives a fault instead.
std::optional<Contact> contactOf(const Card& card, ValueCharsets& charsets, std::string& fault) {
  ContactBuilder builder(card, charsets, fault);
  for (const Property& property : card.properties) builder.take(property);
  return builder.finish();
}

void takeCard(const Card& card, ValueCharsets& charsets, ContactReading& reading) {
  if (card.fault) {
    reading.skipped.push_back({card.line, *card.fault});
    return;
  }
  std::string fault;
  if (std::optional<Contact> contact = contactOf(card, charsets, fault))
    reading.contacts.push_back(std::move(*contact));
  else
    reading.skipped.push_back({card.line, fault});
}

// "END:VCARD" with more after it on the line: where two files joined by cat
// meet when the first does not end with a line end. The length of the end
// line, or 0.
std::size_t gluedCardEnd(std::string_view line) {
  constexpr std::string_view kEnd = "END:VCARD";
  if (line.size() <= kEnd.size() || !isLine(line.substr(0, kEnd.size()), kEnd)) return 0;
  return trimmedView(line.substr(kEnd.size())).empty() ? 0 : kEnd.size();
}

// The name a line outside any card would have as a property, for the report.
std::string strayName(std::string_view line) {
  const std::optional<Property> property = parseProperty(line);
  if (!property) return "text";
  for (const char c : property->name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return "text";
  return property->name;
}

// Cards made into contacts as soon as each ends.
class CardReader {
 public:
  CardReader(ContactReading& reading, Charset* fileCharset) : reading_(reading), charsets_(fileCharset) {}

  void take(int number, std::string_view text) {
    for (;;) {
      // A file joined to another may start with a byte order mark of its own.
      if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
      const std::size_t glued = gluedCardEnd(text);
      if (glued == 0) break;
      line(number, text.substr(0, glued));
      text.remove_prefix(glued);
    }
    line(number, text);
  }

  // False when the text held no card at all.
  bool finish() {
    if (open_) {
      open_->fault = "the file ends before END:VCARD";
      takeCard(*open_, charsets_, reading_);
    }
    reportStray();
    return anyCard_;
  }

 private:
  void line(int number, std::string_view text) {
    if (trimmedView(text).empty()) return;
    if (isLine(text, "BEGIN:VCARD")) {
      reportStray();
      if (open_) {
        open_->fault = "no END:VCARD before the next contact on line " + std::to_string(number);
        takeCard(*open_, charsets_, reading_);
      }
      open_ = Card{};
      open_->properties.reserve(16);
      open_->line = number;
      anyCard_ = true;
      return;
    }
    if (!open_) {
      if (stray_.empty()) strayFrom_ = number;
      strayTo_ = number;
      stray_.push_back(strayName(text));
      return;
    }
    if (isLine(text, "END:VCARD")) {
      takeCard(*open_, charsets_, reading_);
      open_.reset();
      return;
    }
    if (open_->fault) return;
    std::optional<Property> property = parseProperty(text);
    if (!property) {
      open_->fault = "line " + std::to_string(number) + " is not a vCard property";
      return;
    }
    if (property->name == "VERSION") open_->version = trimmed(property->value);
    open_->properties.push_back(std::move(*property));
  }

  void reportStray() {
    if (stray_.empty()) return;
    std::string names;
    constexpr std::size_t kNamesShown = 4;
    for (std::size_t i = 0; i < stray_.size() && i < kNamesShown; ++i) names += (i ? ", " : "") + stray_[i];
    if (stray_.size() > kNamesShown) names += ", ...";
    reading_.leftOut.push_back({strayFrom_, strayTo_, "outside any contact (" + names + ")"});
    stray_.clear();
  }

  ContactReading& reading_;
  ValueCharsets charsets_;
  std::optional<Card> open_;
  bool anyCard_ = false;
  std::vector<std::string> stray_;
  int strayFrom_ = 0;
  int strayTo_ = 0;
};

bool readCards(std::string_view text, Charset* charset, ContactReading& reading) {
  CardReader cards(reading, charset);
  ContentLines lines(text);
  for (ContentLine line; lines.next(line);) cards.take(line.number, line.text);
  return cards.finish();
}

// Text values escape the backslash, the comma, the semicolon and line ends.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\\' || c == ',' || c == ';') out += '\\';
    if (c != '\r') out += c;
  }
  return out;
}

// Lines of more than 75 bytes are folded, never inside a character.
std::string folded(std::string_view line) {
  std::string out;
  std::size_t limit = 75;
  while (line.size() > limit) {
    std::size_t cut = limit;
    while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    limit = 74;
  }
  out.append(line);
  return out + "\r\n";
}

std::string joinedName(const RecordFields& record) {
  std::string name = trimmed(record[field::kFirstName]);
  const std::string last = trimmed(record[field::kLastName]);
  if (!last.empty()) name += name.empty() ? last : " " + last;
  return name.empty() ? record[field::kCompany] : name;
}

}  // namespace

ContactReading readVcardContacts(std::string_view text, Charset* charset) {
  std::unique_ptr<Charset> utf8;
  if (!charset) {
    utf8 = Charset::named("UTF-8");
    charset = utf8.get();
  }
  ContactReading reading;
  if (!readCards(text, charset, reading)) throw SourceError("the file holds no BEGIN:VCARD");
  return reading;
}

std::string writeVcardContacts(const std::vector<RecordFields>& records) {
  std::string out;
  for (const RecordFields& r : records) {
    out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    out += folded("FN:" + escaped(joinedName(r)));
    out += folded("N:" + escaped(r[field::kLastName]) + ";" + escaped(r[field::kFirstName]) + ";;" +
                  escaped(r[field::kTitle]) + ";");
    if (!r[field::kCompany].empty()) out += folded("ORG:" + escaped(r[field::kCompany]));
    if (!(r[field::kStreet].empty() && r[field::kCityState].empty() && r[field::kZipCode].empty())) {
      const auto [city, state] = splitCityAndState(r[field::kCityState]);
      out += folded("ADR;TYPE=work:;;" + escaped(r[field::kStreet]) + ";" + escaped(city) + ";" +
                    escaped(state) + ";" + escaped(r[field::kZipCode]) + ";");
    }
    if (!r[field::kTelephone].empty())
      out += folded("TEL;VALUE=text;TYPE=work,voice:" + escaped(r[field::kTelephone]));
    if (!r[field::kNotes].empty()) out += folded("NOTE:" + escaped(r[field::kNotes]));
    for (const OwnProperty& own : kOwnProperties)
      if (own.field == field::kSalutation || !r[own.field].empty())
        out += folded(std::string(own.name) + ":" + escaped(r[own.field]));
    out += "END:VCARD\r\n";
  }
  return out;
}

std::string escapedVcardText(std::string_view text) { return escaped(text); }

std::string foldedVcardLine(std::string_view line) { return folded(line); }

std::size_t vcardValueColon(std::string_view line) { return valueColon(line); }

bool isQuotedPrintableLine(std::string_view line) { return isQuotedPrintable(line); }

}  // namespace quil::data
