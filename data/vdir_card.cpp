#include "data/vdir_card.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/contact.h"
#include "data/text_conversion.h"
#include "data/vcard.h"

namespace quil::data {
namespace {

// A content line of the card as the file holds it: the raw bytes are kept
// so that a line the sync does not touch is written back byte for byte,
// folding and all.
struct CardLine {
  std::string raw;   // its physical lines, line ends included
  std::string text;  // unfolded, without line ends
  std::string name;  // upper case, without a group
};

std::string_view headOf(const CardLine& line) {
  return std::string_view(line.text).substr(0, vcardValueColon(line.text));
}

std::string_view valueOf(const CardLine& line) {
  const std::size_t colon = vcardValueColon(line.text);
  return colon == std::string_view::npos ? std::string_view() : std::string_view(line.text).substr(colon + 1);
}

std::string propertyName(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && text[end] != ':' && text[end] != ';') ++end;
  std::string name = trimmed(text.substr(0, end));
  if (const std::size_t point = name.rfind('.'); point != std::string::npos) name.erase(0, point + 1);
  return upperCase(name);
}

std::vector<CardLine> cardLines(std::string_view text) {
  struct Physical {
    std::string raw;
    std::string content;
  };
  std::vector<Physical> physical;
  // A line ends as the reader of contact files has it (lineEndLength: LF,
  // CR LF, CR CR LF or a lone CR), so that both see the same lines.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::size_t next = end + lineEndLength(text, end);
    physical.push_back(
        {std::string(text.substr(start, next - start)), std::string(text.substr(start, end - start))});
    start = next;
  }
  if (!physical.empty() && physical.front().content.rfind(kByteOrderMark, 0) == 0)
    physical.front().content.erase(0, kByteOrderMark.size());
  std::vector<CardLine> lines;
  for (std::size_t i = 0; i < physical.size();) {
    CardLine line{physical[i].raw, physical[i].content, {}};
    ++i;
    while (i < physical.size()) {
      if (!line.text.empty() && line.text.back() == '=' && isQuotedPrintableLine(line.text)) {
        line.text.pop_back();
      } else if (physical[i].content.empty() ||
                 (physical[i].content[0] != ' ' && physical[i].content[0] != '\t')) {
        break;
      } else {
        physical[i].content.erase(0, 1);
      }
      line.text += physical[i].content;
      line.raw += physical[i].raw;
      ++i;
    }
    line.name = propertyName(line.text);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Splits at the separators that no backslash escapes, keeping the escapes.
std::vector<std::string> rawParts(std::string_view value, char separator) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      parts.back() += value.substr(i, 2);
      ++i;
    } else if (value[i] == separator) {
      parts.emplace_back();
    } else {
      parts.back() += value[i];
    }
  }
  return parts;
}

std::string unescapedText(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      out += next == 'n' || next == 'N' ? '\n' : next;
    } else {
      out += value[i];
    }
  }
  return out;
}

std::string joined(const std::vector<CardLine>& lines) {
  std::string out;
  for (const CardLine& line : lines) out += line.raw;
  return out;
}

std::string versionOf(const std::vector<CardLine>& lines) {
  for (const CardLine& line : lines)
    if (line.name == "VERSION") return trimmed(valueOf(line));
  return "3.0";
}

// The position of the card's END line, where new properties go.
std::size_t endLine(const std::vector<CardLine>& lines) {
  for (std::size_t i = lines.size(); i-- > 0;)
    if (upperCase(trimmed(lines[i].text)) == "END:VCARD") return i;
  return lines.size();
}

std::optional<RecordFields> readingOf(std::string_view text, std::string& problem) {
  ContactReading reading;
  try {
    reading = readVcardContacts(text);
  } catch (const SourceError& error) {
    problem = error.what();
    return std::nullopt;
  }
  if (!reading.skipped.empty()) {
    problem = reading.skipped.front().reason;
    return std::nullopt;
  }
  if (reading.contacts.size() != 1) {
    problem = "the file holds " + std::to_string(reading.contacts.size()) + " cards, not one";
    return std::nullopt;
  }
  const Contact& contact = reading.contacts.front();
  if (!contact.ownRecord && hasNothingToFile(contact)) {
    problem = kNothingToFile;
    return std::nullopt;
  }
  std::optional<RecordFields> fields = recordInCodePage(contact.fields);
  if (!fields) {
    problem = "not UTF-8 text";
    return std::nullopt;
  }
  (*fields)[field::kNumber].clear();
  return fields;
}

RecordFields readingOrNothing(std::string_view text) {
  std::string ignored;
  return readingOf(text, ignored).value_or(RecordFields{});
}

// The groups of fields that come from one kind of property: each is
// rewritten as a whole when any of its fields differs.
enum class Group {
  Name,
  Company,
  Address,
  Telephone,
  Notes,
  Salutation,
  RecordType,
  SubType,
  Variable,
  Expiration
};

struct GroupFields {
  Group group;
  std::vector<int> fields;
  std::vector<std::string_view> properties;  // the properties it replaces
};

const std::vector<GroupFields>& groups() {
  static const std::vector<GroupFields> kGroups = {
      {Group::Name, {field::kTitle, field::kFirstName, field::kLastName}, {"N", "FN"}},
      {Group::Company, {field::kCompany}, {"ORG"}},
      {Group::Address, {field::kStreet, field::kCityState, field::kZipCode}, {"ADR"}},
      {Group::Telephone, {field::kTelephone}, {"TEL"}},
      {Group::Notes, {field::kNotes}, {"NOTE"}},
      {Group::Salutation, {field::kSalutation}, {"X-QUIL-SALUTATION"}},
      {Group::RecordType, {field::kRecordType}, {"X-QUIL-RECORD-TYPE"}},
      {Group::SubType, {field::kSubType}, {"X-QUIL-SUB-RECORD-TYPE"}},
      {Group::Variable, {field::kVariable}, {"X-QUIL-VARIABLE"}},
      {Group::Expiration, {field::kExpirationDate}, {"X-QUIL-EXPIRATION-DATE"}},
  };
  return kGroups;
}

bool sameFields(const RecordFields& a, const RecordFields& b, const std::vector<int>& fields) {
  return std::all_of(fields.begin(), fields.end(), [&](int f) { return a[f] == b[f]; });
}

std::set<Group> differingGroups(const RecordFields& a, const RecordFields& b) {
  std::set<Group> out;
  for (const GroupFields& group : groups())
    if (!sameFields(a, b, group.fields)) out.insert(group.group);
  return out;
}

bool readsAs(const RecordFields& reading, const RecordFields& record) {
  for (int f = field::kNumber + 1; f <= kRecordFields; ++f)
    if (reading[f] != record[f]) return false;
  return true;
}

// The parameters of a line without those about how its old value was
// encoded, which a new value in UTF-8 text does not keep.
std::string headWithoutEncoding(std::string_view head) {
  std::string out;
  bool quoted = false;
  std::vector<std::string> parts(1);
  for (const char c : head) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string key = upperCase(trimmed(parts[i].substr(0, parts[i].find('='))));
    if (i > 0 && (key == "ENCODING" || key == "CHARSET" || key == "QUOTED-PRINTABLE" || key == "BASE64" ||
                  key == "8BIT" || key == "7BIT"))
      continue;
    if (i > 0) out += ';';
    out += parts[i];
  }
  return out;
}

// Builds the new card from the old one, group by group.
class CardEdit {
 public:
  CardEdit(const std::vector<CardLine>& lines, const RecordFields& record)
      : lines_(lines),
        replaced_(lines.size()),
        utf8_(recordInUtf8(record)),
        version_(versionOf(lines)),
        end_(endLine(lines)) {
    for (const CardLine& line : cardLines(writeVcardContacts({utf8_})))
      if (!written_.count(line.name)) written_[line.name] = line;
    // Only version 3.0 and 4.0 escape values as this system writes them.
    if (version_ != "4.0" && version_ != "3.0") {
      for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].name == "VERSION") replaced_[i] = "VERSION:3.0\r\n";
      version_ = "3.0";
      sameEscaping_ = false;
    }
  }

  void apply(Group group, const RecordFields& record) {
    const GroupFields& fields = *std::find_if(groups().begin(), groups().end(),
                                              [&](const GroupFields& g) { return g.group == group; });
    if (group == Group::Address || group == Group::Telephone)
      replaceChosen(fields, record);
    else if (group == Group::Name)
      replaceName(record);
    else
      replaceAll(fields.properties);
  }

  std::string text() const {
    std::string out;
    for (std::size_t i = 0; i <= lines_.size(); ++i) {
      if (const auto added = inserted_.find(i); added != inserted_.end()) out += added->second;
      if (i == lines_.size()) break;
      out += replaced_[i] ? *replaced_[i] : lines_[i].raw;
    }
    return out;
  }

 private:
  // Every line of these properties goes; the record's take the place of
  // the first, or come before the card's end.
  void replaceAll(const std::vector<std::string_view>& properties) {
    std::string fresh;
    for (const std::string_view property : properties)
      if (const auto line = written_.find(std::string(property)); line != written_.end())
        fresh += ownLine(line->second.text);
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (std::find(properties.begin(), properties.end(), lines_[i].name) == properties.end()) continue;
      replaced_[i] = first ? "" : fresh;
      if (!first) first = i;
    }
    if (!first) inserted_[end_] += fresh;
  }

  // The name's parts that still read as the record's keep their form (a
  // middle name stays a middle name); the display name follows the record.
  void replaceName(const RecordFields& record) {
    const auto old =
        std::find_if(lines_.begin(), lines_.end(), [](const CardLine& l) { return l.name == "N"; });
    if (old == lines_.end() || !sameEscaping_) {
      replaceAll({"N", "FN"});
      return;
    }
    const RecordFields reading = lineReading(*old);
    std::vector<std::string> parts = rawParts(valueOf(*old), ';');
    parts.resize(5);
    if (reading[field::kLastName] != record[field::kLastName]) {
      parts[0] = escapedVcardText(fresh(field::kLastName));
      parts[4].clear();
    }
    if (reading[field::kFirstName] != record[field::kFirstName]) {
      const std::string& first = fresh(field::kFirstName);
      // "John Q." is a given name and an initial.
      const std::size_t blank = first.rfind(' ');
      const bool initial = blank != std::string::npos && first.size() - blank == 3 && first.back() == '.';
      parts[1] = escapedVcardText(initial ? first.substr(0, blank) : first);
      parts[2] = initial ? escapedVcardText(first.substr(blank + 1, 1)) : "";
    }
    if (reading[field::kTitle] != record[field::kTitle]) parts[3] = escapedVcardText(fresh(field::kTitle));
    std::string value;
    for (std::size_t i = 0; i < parts.size(); ++i) value += (i ? ";" : "") + parts[i];
    replaced_[static_cast<std::size_t>(old - lines_.begin())] =
        foldedVcardLine(headWithoutEncoding(headOf(*old)) + ":" + value);
    replaceAll({"FN"});
  }

  const std::string& fresh(int f) const { return utf8_[f]; }

  // The address and the telephone come from one property of several: the
  // one the record was read from gets the new value and keeps its
  // parameters (its type, a preference), the others stay as they are.
  void replaceChosen(const GroupFields& group, const RecordFields& record) {
    const std::string name(group.properties.front());
    const RecordFields current = readingOrNothing(joined(lines_));
    std::vector<std::size_t> chosen, others;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].name != name) continue;
      (sameFields(lineReading(lines_[i]), current, group.fields) ? chosen : others).push_back(i);
    }
    const bool empty =
        std::all_of(group.fields.begin(), group.fields.end(), [&](int f) { return record[f].empty(); });
    const auto written = written_.find(name);
    if (chosen.empty()) {
      if (written != written_.end()) inserted_[end_] += ownLine(written->second.text);
      return;
    }
    for (const std::size_t i : chosen) {
      // With another property of the kind left, an emptied one stays, so
      // that the other is not read in its place.
      if (empty && others.empty()) {
        replaced_[i] = "";
        continue;
      }
      const std::string value = written == written_.end() ? "" : std::string(valueOf(written->second));
      replaced_[i] = foldedVcardLine(headWithoutEncoding(headOf(lines_[i])) + ":" +
                                     (name == "ADR" ? addressValue(value, valueOf(lines_[i]))
                                                    : telephoneValue(value, valueOf(lines_[i]))));
    }
  }

  // The record's address in the old value's place, its country kept.
  static std::string addressValue(std::string_view fresh, std::string_view old) {
    std::vector<std::string> parts = rawParts(fresh, ';');
    parts.resize(7);
    const std::vector<std::string> oldParts = rawParts(old, ';');
    parts[6] = oldParts.size() > 6 ? oldParts[6] : "";
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ";" : "") + parts[i];
    return out;
  }

  static std::string telephoneValue(std::string_view fresh, std::string_view old) {
    if (fresh.empty()) return "";
    const bool uri = lowerCase(old.substr(0, 4)) == "tel:";
    return (uri ? "tel:" : "") + std::string(fresh);
  }

  // A line of this system's writer as the card's version has it.
  std::string ownLine(std::string text) const {
    if (version_ != "4.0")
      if (const std::size_t at = text.find(";VALUE=text");
          at != std::string::npos && at < vcardValueColon(text))
        text.erase(at, 11);
    return foldedVcardLine(text);
  }

  RecordFields lineReading(const CardLine& line) const {
    return readingOrNothing("BEGIN:VCARD\r\nVERSION:" + versionOf(lines_) + "\r\n" + line.text +
                            "\r\nEND:VCARD\r\n");
  }

  const std::vector<CardLine>& lines_;
  std::vector<std::optional<std::string>> replaced_;
  std::map<std::size_t, std::string> inserted_;
  std::map<std::string, CardLine> written_;
  RecordFields utf8_;
  std::string version_;
  bool sameEscaping_ = true;
  std::size_t end_;
};

std::string edited(const std::vector<CardLine>& lines, const RecordFields& record,
                   const std::set<Group>& changes) {
  CardEdit edit(lines, record);
  for (const Group group : changes) edit.apply(group, record);
  return edit.text();
}

std::string withCategory(std::string_view text, std::string_view label) {
  std::vector<CardLine> lines = cardLines(text);
  for (CardLine& line : lines) {
    if (line.name != "CATEGORIES") continue;
    const std::string_view value = valueOf(line);
    line.raw = foldedVcardLine(line.text + (trimmed(value).empty() ? "" : ",") + escapedVcardText(label));
    return joined(lines);
  }
  const std::size_t end = endLine(lines);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == end) out += foldedVcardLine("CATEGORIES:" + escapedVcardText(label));
    out += lines[i].raw;
  }
  if (end == lines.size()) out += foldedVcardLine("CATEGORIES:" + escapedVcardText(label));
  return out;
}

bool sameLabel(std::string_view a, std::string_view b) {
  return lowerCase(trimmed(a)) == lowerCase(trimmed(b));
}

std::vector<std::string> categoriesOf(const CardLine& line) {
  std::vector<std::string> out;
  for (const std::string& part : rawParts(valueOf(line), ','))
    if (!trimmed(part).empty()) out.push_back(trimmed(unescapedText(part)));
  return out;
}

}  // namespace

VdirCard readVdirCard(std::string_view text) {
  VdirCard card;
  for (const CardLine& line : cardLines(text)) {
    if (line.name == "UID" && card.uid.empty()) card.uid = trimmed(unescapedText(valueOf(line)));
    if (line.name == "CATEGORIES")
      for (std::string& label : categoriesOf(line)) card.categories.push_back(std::move(label));
  }
  card.fields = readingOf(text, card.problem);
  return card;
}

bool hasCategory(const VdirCard& card, std::string_view label) {
  return std::any_of(card.categories.begin(), card.categories.end(),
                     [&](const std::string& category) { return sameLabel(category, label); });
}

std::string newVdirCard(std::string_view uid, const RecordFields& record,
                        const std::optional<std::string>& label) {
  std::string out;
  for (const CardLine& line : cardLines(writeVcardContacts({recordInUtf8(record)}))) {
    out += line.raw;
    if (line.name == "VERSION") out += foldedVcardLine("UID:" + escapedVcardText(uid));
  }
  return label ? withCategory(out, *label) : out;
}

std::optional<std::string> updatedVdirCard(std::string_view text, const RecordFields& record,
                                           const std::optional<std::string>& label) {
  const std::vector<CardLine> lines = cardLines(text);
  std::set<Group> changes = differingGroups(record, readingOrNothing(text));
  // Rewriting one group can change what another reads as (a new given name
  // is also the salutation a card without one of its own gives), so the
  // groups still differing are added until the card reads as the record.
  const std::string uid = readVdirCard(text).uid;
  for (int round = 0; round < 3; ++round) {
    std::string candidate = edited(lines, record, changes);
    if (label && !hasCategory(readVdirCard(candidate), *label)) candidate = withCategory(candidate, *label);
    // Only a card that keeps its UID and label and reads as the record is
    // written; one whose lines this system cannot follow is left alone.
    const VdirCard written = readVdirCard(candidate);
    const RecordFields reading = written.fields.value_or(RecordFields{});
    if (written.fields && readsAs(reading, record) && written.uid == uid &&
        (!label || hasCategory(written, *label)))
      return candidate;
    std::set<Group> more = changes;
    for (const Group group : differingGroups(record, reading)) more.insert(group);
    if (more == changes) {
      if (changes.size() == groups().size()) break;
      for (const GroupFields& group : groups()) more.insert(group.group);
    }
    changes = std::move(more);
  }
  return std::nullopt;
}

std::string vdirCardWithoutCategory(std::string_view text, std::string_view label) {
  std::string out;
  for (const CardLine& line : cardLines(text)) {
    if (line.name != "CATEGORIES") {
      out += line.raw;
      continue;
    }
    std::string kept;
    bool dropped = false;
    for (const std::string& part : rawParts(valueOf(line), ',')) {
      if (sameLabel(unescapedText(part), label)) {
        dropped = true;
        continue;
      }
      if (trimmed(part).empty()) continue;
      kept += (kept.empty() ? "" : ",") + part;
    }
    if (!dropped)
      out += line.raw;
    else if (!kept.empty())
      out += foldedVcardLine(std::string(headOf(line)) + ":" + kept);
  }
  return out;
}

}  // namespace quil::data
