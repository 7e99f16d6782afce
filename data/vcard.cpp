#include "data/vcard.h"

#include <array>
#include <optional>

#include "data/text_conversion.h"

namespace quil::data {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

struct PhysicalLine {
  int number;
  std::string text;
};

std::vector<PhysicalLine> physicalLines(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<PhysicalLine> lines;
  int number = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back({number++, std::string(text.substr(start, i - start))});
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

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

struct ContentLine {
  int number;
  std::string text;
};

// Unfolds the lines: a line that starts with a blank or tab continues the
// one before, and a quoted-printable value ending in "=" goes on on the next.
std::vector<ContentLine> contentLines(std::string_view text) {
  const std::vector<PhysicalLine> lines = physicalLines(text);
  std::vector<ContentLine> content;
  for (std::size_t i = 0; i < lines.size();) {
    ContentLine line{lines[i].number, lines[i].text};
    ++i;
    for (;;) {
      if (i < lines.size() && !line.text.empty() && line.text.back() == '=' && isQuotedPrintable(line.text)) {
        line.text.pop_back();
        line.text += lines[i++].text;
        continue;
      }
      if (i < lines.size() && !lines[i].text.empty() &&
          (lines[i].text[0] == ' ' || lines[i].text[0] == '\t')) {
        line.text += lines[i++].text.substr(1);
        continue;
      }
      break;
    }
    content.push_back(std::move(line));
  }
  return content;
}

std::vector<std::string> splitOutsideQuotes(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

struct Property {
  std::string name;                // upper case, without a group
  std::vector<std::string> types;  // lower case
  std::string encoding;            // lower case
  std::string charset;
  std::string value;
};

std::string unquoted(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

void addParameter(Property& property, const std::string& parameter) {
  const std::size_t equals = parameter.find('=');
  if (equals == std::string::npos) {
    // Version 2.1 names types and encodings bare: "TEL;WORK;VOICE:".
    const std::string bare = upperCase(trimmed(parameter));
    if (bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT")
      property.encoding = lowerCase(bare);
    else
      property.types.push_back(lowerCase(bare));
    return;
  }
  const std::string key = upperCase(trimmed(parameter.substr(0, equals)));
  const std::string value = parameter.substr(equals + 1);
  if (key == "TYPE") {
    for (const std::string& type : splitOutsideQuotes(unquoted(value), ','))
      property.types.push_back(lowerCase(trimmed(unquoted(type))));
  } else if (key == "ENCODING") {
    property.encoding = lowerCase(trimmed(unquoted(value)));
  } else if (key == "CHARSET") {
    property.charset = trimmed(unquoted(value));
  } else if (key == "PREF") {
    property.types.push_back("pref");
  }
}

std::optional<Property> parseProperty(std::string_view line) {
  const std::size_t colon = valueColon(line);
  if (colon == std::string_view::npos) return std::nullopt;
  const std::vector<std::string> parts = splitOutsideQuotes(line.substr(0, colon), ';');
  Property property;
  std::string name = trimmed(parts.front());
  if (const std::size_t point = name.rfind('.'); point != std::string::npos) name.erase(0, point + 1);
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
    std::string part;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '\\' && i + 1 < value.size()) {
        part += value[i];
        part += value[++i];
      } else if (value[i] == separator) {
        parts.push_back(part);
        part.clear();
      } else {
        part += value[i];
      }
    }
    parts.push_back(part);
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
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] != '\\' || i + 1 == value.size()) {
        out += value[i];
        continue;
      }
      const char next = value[i + 1];
      if (next == ';' || (!oldStyle_ && (next == ',' || next == '\\' || next == ':'))) {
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
  for (const std::string& t : property.types)
    if (t == type) return true;
  return false;
}

bool isVoice(const Property& phone) {
  for (const char* other : {"fax", "pager", "modem", "video", "textphone", "bbs", "isdn"})
    if (hasType(phone, other)) return false;
  return true;
}

// The work telephone first, then a voice line, as the issue of dialing goes.
int telephoneRank(const Property& phone) {
  const bool work = hasType(phone, "work");
  if (work && isVoice(phone)) return 3;
  if (work) return 2;
  return isVoice(phone) ? 1 : 0;
}

std::optional<std::string> readableValue(const Property& property) {
  std::string value = property.value;
  if (property.encoding == "quoted-printable") value = quotedPrintableDecoded(value);
  if (!property.charset.empty() && lowerCase(property.charset) != "utf-8") {
    auto converted = toUtf8From(property.charset, value);
    if (!converted) return std::nullopt;
    value = *converted;
  }
  return value;
}

// Builds a contact from a card's properties in the order they come: the
// first N, FN and ORG count, the address and telephone are picked from all
// of their kind, notes are joined.
class ContactBuilder {
 public:
  ContactBuilder(const Card& card, std::string& fault) : reader_(card), fault_(fault) {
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
      if (!address_ || (!hasType(*address_, "work") && hasType(property, "work"))) address_ = &property;
    } else if (name == "TEL") {
      if (!phone_ || telephoneRank(property) > telephoneRank(*phone_)) phone_ = &property;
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
    if (address_) takeAddress(*address_);
    if (phone_) {
      std::string number = reader_.text(decoded(*phone_));
      if (lowerCase(number.substr(0, 4)) == "tel:") number.erase(0, 4);
      f[field::kTelephone] = number;
    }
    if (!fault_.empty()) return std::nullopt;
    return contact_;
  }

 private:
  RecordFields& fields() { return contact_.fields; }

  std::string decoded(const Property& property) {
    std::optional<std::string> value = readableValue(property);
    if (!value) fault_ = "a value in the unknown character set " + property.charset;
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

  void takeAddress(const Property& address) {
    std::vector<std::string> parts = reader_.components(decoded(address));
    parts.resize(7);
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
  }

  const ValueReader reader_;
  std::string& fault_;
  Contact contact_;
  const Property* address_ = nullptr;
  const Property* phone_ = nullptr;
  std::string fullName_;
  bool hasName_ = false;
  bool ownSalutation_ = false;
  std::string given_;
};

// A card whose values cannot all be read gives a fault instead.
std::optional<Contact> contactOf(const Card& card, std::string& fault) {
  ContactBuilder builder(card, fault);
  for (const Property& property : card.properties) builder.take(property);
  return builder.finish();
}

std::vector<Card> cardsOf(std::string_view text) {
  std::vector<Card> cards;
  std::optional<Card> open;
  for (const ContentLine& line : contentLines(text)) {
    if (trimmed(line.text).empty()) continue;
    const std::string upper = upperCase(trimmed(line.text));
    if (upper == "BEGIN:VCARD") {
      if (open) {
        open->fault = "no END:VCARD before the next contact on line " + std::to_string(line.number);
        cards.push_back(std::move(*open));
      }
      open = Card{};
      open->line = line.number;
      continue;
    }
    if (!open) continue;  // text between contacts
    if (upper == "END:VCARD") {
      cards.push_back(std::move(*open));
      open.reset();
      continue;
    }
    if (open->fault) continue;
    std::optional<Property> property = parseProperty(line.text);
    if (!property) {
      open->fault = "line " + std::to_string(line.number) + " is not a vCard property";
      continue;
    }
    if (property->name == "VERSION") open->version = trimmed(property->value);
    open->properties.push_back(std::move(*property));
  }
  if (open) {
    open->fault = "the file ends before END:VCARD";
    cards.push_back(std::move(*open));
  }
  return cards;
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

ContactReading readVcardContacts(std::string_view text) {
  const std::vector<Card> cards = cardsOf(text);
  if (cards.empty()) throw SourceError("the file holds no BEGIN:VCARD");
  ContactReading reading;
  for (const Card& card : cards) {
    if (card.fault) {
      reading.skipped.push_back({card.line, *card.fault});
      continue;
    }
    std::string fault;
    if (std::optional<Contact> contact = contactOf(card, fault))
      reading.contacts.push_back(std::move(*contact));
    else
      reading.skipped.push_back({card.line, fault});
  }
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
