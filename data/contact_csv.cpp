/*
 * Turns the rows of a CSV export into contacts, and address records back into CSV. The header row
 * becomes a Columns index from lower-case name to position; readCsvContacts then points that index
 * at one row after another and contactOf looks up each field by a list of possible column names,
 * the best first. Address and telephone have their own rules of preference, and what they pass
 * over is counted on the contact. A damaged header stops the whole reading with SourceError, while
 * a damaged row is only skipped and reported with its line.
 */
#include "data/contact_csv.h"

#include <array>
#include <initializer_list>
#include <set>

#include "data/csv.h"

namespace quil::data {
namespace {

// The short name must be in lower case, because fieldByName compares it as it stands with the
// user's lowered text.
struct FieldNames {
  int field;
  std::string_view name;
  std::string_view shortName;
};

// The order must be that of the field numbers: writeCsvContacts takes its header from this table
// but its values from the record, index 1 onwards. A row out of place would put a heading over
// another field's values.
constexpr std::array<FieldNames, kRecordFields> kFieldNames = {{
    {field::kNumber, "Number", "number"},
    {field::kTitle, "Title", "title"},
    {field::kFirstName, "First Name and Initial", "first"},
    {field::kLastName, "Last Name", "last"},
    {field::kCompany, "Company", "company"},
    {field::kStreet, "Street Address", "street"},
    {field::kCityState, "City, State", "city"},
    {field::kTelephone, "Telephone", "phone"},
    {field::kZipCode, "Zip Code", "zip"},
    {field::kRecordType, "Record Type", "type"},
    {field::kSubType, "Sub-Record Type", "subtype"},
    {field::kVariable, "Variable", "variable"},
    {field::kExpirationDate, "Expiration Date", "expiration"},
    {field::kNotes, "Notes", "notes"},
    {field::kSalutation, "Salutation", "salutation"},
}};

using Names = std::initializer_list<std::string_view>;

class Columns;

// One address of a row: street lines, city, state and zip columns.
struct AddressColumns {
  // Must not be empty: takeAddress uses the first street name as the key that tells one address
  // from another.
  std::vector<std::string> streets;
  std::vector<std::string> cities;
  std::vector<std::string> states;
  std::vector<std::string> zips;
  // Taken only when one of these label columns says "work".
  std::vector<std::string> workLabels;
  // The street lines where none of `streets` is in the header: one mail
  // program's street column, another's whole address formatted on several
  // lines beside its structured columns.
  std::vector<std::string> streetsOtherwise;
  // Not in the record; counted when the address taken has one.
  std::vector<std::string> countries;

  // The result refers to one of this object's own lists, so the object must outlive its use.
  const std::vector<std::string>& streetColumns(const Columns& columns) const;
};

// The columns of the header, and one row's values looked up by name.
class Columns {
 public:
  explicit Columns(const std::vector<std::string>& header) {
    // Names are trimmed and lowered here, and lookups are lowered too, so case never matters. When
    // a header repeats a name, try_emplace keeps the first column and the later one cannot be
    // reached by name.
    for (std::size_t i = 0; i < header.size(); ++i) index_.try_emplace(lowerCase(trimmed(header[i])), i);
  }

  bool has(std::string_view name) const { return index_.count(lowerCase(name)) != 0; }
  // The names of the header, in lower case.
  std::vector<std::string> names() const {
    // The names come in the order of the map, alphabetical, not in that of the header.
    std::vector<std::string> names;
    for (const auto& [name, column] : index_) names.push_back(name);
    return names;
  }
  std::size_t count() const { return index_.size(); }

  // Only the address is kept: the row must stay alive and unmoved while values are looked up. It
  // must be set before value() is asked for a column that exists, since row_ starts as null.
  void setRow(const std::vector<std::string>& values) { row_ = &values; }

  // Tells a missing column (nothing) from an empty cell (an empty string). A row shorter than the
  // header counts as having empty cells at its end. The value comes back untrimmed.
  std::optional<std::string> value(std::string_view name) const {
    const auto found = index_.find(lowerCase(name));
    if (found == index_.end()) return std::nullopt;
    return found->second < row_->size() ? (*row_)[found->second] : std::string();
  }

  // The first of the named columns that holds something; empty when the
  // columns are there but empty; nothing when none of them is there.
  template <typename List>
  std::optional<std::string> first(const List& names) const {
    // Remembers the first column that exists but is empty, so that the caller can still tell
    // "there but empty" from "not there" once no filled one turns up.
    std::optional<std::string> found;
    for (const auto& name : names) {
      auto v = value(name);
      if (!v) continue;
      if (!v->empty()) return v;
      if (!found) found = v;
    }
    return found;
  }
  // A braced list cannot be deduced as a template argument; this overload lets callers write
  // first({"Notes", "Note"}).
  std::optional<std::string> first(Names names) const { return first<Names>(names); }

  // Says whether the row has this address at all. Country and label columns do not count: an
  // address with nothing but a country is treated as absent.
  bool anyFilled(const AddressColumns& address) const {
    for (const auto* list : {&address.streetColumns(*this), &address.cities, &address.states, &address.zips})
      for (const std::string& name : *list)
        if (const auto v = value(name); v && !v->empty()) return true;
    return false;
  }

 private:
  std::map<std::string, std::size_t> index_;
  const std::vector<std::string>* row_ = nullptr;
};

// The header decides, not the row: where a "Home Street" column exists, "Home Address" is not used
// even for a row whose street is empty. This keeps a formatted whole address from standing beside
// its own parts.
const std::vector<std::string>& AddressColumns::streetColumns(const Columns& columns) const {
  for (const std::string& name : streets)
    if (columns.has(name)) return streets;
  return streetsOtherwise;
}

// Several numbers in one value, as one web mail export writes them.
std::string firstOfSeveral(std::string value) {
  // "555-0100 ::: 555-0101" gives "555-0100"; valuesIn counts the rest, so both must look for the
  // same separator.
  const std::size_t separator = value.find(" ::: ");
  if (separator != std::string::npos) value.resize(separator);
  return value;
}

// One label containing "work" in any case is enough, "* Work" included. Label columns that the
// header lacks are passed over.
bool saysWork(const Columns& columns, const std::vector<std::string>& labels) {
  for (const std::string& label : labels)
    if (const auto v = columns.value(label); v && lowerCase(*v).find("work") != std::string::npos)
      return true;
  return false;
}

// Puts the number where the pattern has its "#": "Address # - City" with 2 gives "Address 2 -
// City". The pattern must contain one "#"; without it the text would be added twice.
std::string numbered(std::string_view pattern, int n) {
  const std::size_t hash = pattern.find('#');
  std::string out(pattern.substr(0, hash));
  out += std::to_string(n);
  out += pattern.substr(hash + 1);
  return out;
}

AddressColumns numberedAddress(int n, bool workOnly) {
  // The values are matched to the members by position, here and in addressChoices: streets,
  // cities, states, zips, work labels, other street columns, countries. The empty braces hold the
  // places of lists not used and cannot be dropped.
  AddressColumns address = {{numbered("Address # - Street", n), numbered("Address # - Extended Address", n),
                             numbered("Address # - PO Box", n)},
                            {numbered("Address # - City", n)},
                            {numbered("Address # - Region", n)},
                            {numbered("Address # - Postal Code", n)},
                            {},
                            {},
                            {numbered("Address # - Country", n)}};
  if (workOnly) address.workLabels = {numbered("Address # - Type", n), numbered("Address # - Label", n)};
  return address;
}

// Sets how far both the numbered addresses and the numbered telephones are searched. A "Phone 6 -
// Value" is not taken as the telephone, though countLeftOut still counts it by its name.
constexpr int kNumberedColumns = 5;

// Work addresses first, then plain ones, then home and other.
std::vector<AddressColumns> addressChoices() {
  // The order of this list is the order of preference: takeAddress takes the first choice that has
  // something in the row and whose labels, if it has any, say "work".
  std::vector<AddressColumns> choices = {
      {{"Business Street", "Business Street 2", "Business Street 3"},
       {"Business City"},
       {"Business State"},
       {"Business Postal Code", "Business Zip"},
       {},
       {},
       {"Business Country/Region", "Business Country"}},
      {{"Work Address", "Work Address 2"},
       {"Work City"},
       {"Work State"},
       {"Work ZipCode", "Work Zip"},
       {},
       {},
       {"Work Country"}},
  };
  // First offer of the numbered addresses, valid only with a work label. The second offer below
  // has no such condition, so a numbered home address is taken only when neither a work address
  // nor the plain columns hold anything.
  for (int n = 1; n <= kNumberedColumns; ++n) choices.push_back(numberedAddress(n, true));
  choices.push_back({{"Street", "Address", "Address 1", "Address 2"},
                     {"City"},
                     {"State", "Region", "Province"},
                     {"Zip", "ZIP Code", "Postal Code", "Postcode", "Zipcode"},
                     {},
                     {},
                     {"Country", "Country/Region"}});
  for (int n = 1; n <= kNumberedColumns; ++n) choices.push_back(numberedAddress(n, false));
  choices.push_back({{"Home Street", "Home Street 2", "Home Street 3"},
                     {"Home City"},
                     {"Home State"},
                     {"Home Postal Code", "Home ZipCode", "Home Zip"},
                     {},
                     {"Home Address", "Home Address 2"},
                     {"Home Country/Region", "Home Country"}});
  choices.push_back({{"Other Street", "Other Street 2", "Other Street 3"},
                     {"Other City"},
                     {"Other State"},
                     {"Other Postal Code"},
                     {},
                     {},
                     {"Other Country/Region", "Other Country"}});
  return choices;
}

// Joins the filled cells and passes over blank or missing ones, so "12 Main St", "" and "Suite 4"
// give "12 Main St, Suite 4" with no stray comma.
std::string joinedFilled(const Columns& columns, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    const auto v = columns.value(name);
    if (!v || trimmed(*v).empty()) continue;
    if (!out.empty()) out += ", ";
    out += *v;
  }
  return out;
}

void takeAddress(const Columns& columns, Contact& contact) {
  // The system's own columns are taken as they stand, empty or not.
  if (columns.has("Street Address") || columns.has("City, State") || columns.has("Zip Code")) {
    // One of the three columns in the header settles the matter: those missing give empty fields,
    // and no other address column is looked at or counted.
    contact.fields[field::kStreet] = columns.value("Street Address").value_or("");
    contact.fields[field::kCityState] = columns.value("City, State").value_or("");
    contact.fields[field::kZipCode] = columns.value("Zip Code").value_or("");
    return;
  }
  bool taken = false;
  // The addresses the row holds, each once: a numbered one is offered twice,
  // as a work address and as a plain one.
  std::set<std::string> held;
  // The loop goes on after an address is taken, because held must collect the others for the count
  // at the end.
  for (const AddressColumns& choice : addressChoices()) {
    if (!columns.anyFilled(choice)) continue;
    // Noted before the label is checked, so an address passed over for not being a work one is
    // counted too. Both offers of a numbered address share this first street name, and the set
    // keeps it once.
    held.insert(choice.streets.front());
    if (taken || (!choice.workLabels.empty() && !saysWork(columns, choice.workLabels))) continue;
    contact.fields[field::kStreet] = joinedFilled(columns, choice.streetColumns(columns));
    contact.fields[field::kCityState] =
        cityAndState(columns.first(choice.cities).value_or(""), columns.first(choice.states).value_or(""));
    contact.fields[field::kZipCode] = columns.first(choice.zips).value_or("");
    // Only the country of the address taken is counted here; those of the others go uncounted, as
    // part of a further address.
    if (!trimmed(columns.first(choice.countries).value_or("")).empty()) contact.leaveOut(LeftOut::Country);
    taken = true;
  }
  // With address 1 labelled "Home" and address 2 "Work", both filled, the work offer takes address
  // 2 and held ends with two names: 2 - 1 = 1 further address. A row without any address adds 0.
  contact.leaveOut(LeftOut::FurtherAddress, static_cast<int>(held.size()) - (taken ? 1 : 0));
}

// What a numbered phone column's type says, "Work Fax" or "* Mobile" (the
// star marks the primary one).
std::string numberedPhoneType(const Columns& columns, int n) {
  // Type and label are joined in lower case, each followed by a blank, so that one search covers
  // both. Columns that are not there add nothing.
  std::string type;
  for (const char* pattern : {"Phone # - Type", "Phone # - Label"})
    if (const auto v = columns.value(numbered(pattern, n))) type += lowerCase(*v) + " ";
  return type;
}

// Both sides must already be in lower case, as numberedPhoneType gives the type.
bool says(const std::string& type, std::string_view word) { return type.find(word) != std::string::npos; }

// The same order as for a vCard: a preferred voice number, else work,
// else mobile, else home, else any other that is no fax or pager.
std::vector<std::string> telephoneColumns(const Columns& columns) {
  // Column names only; the row's cells are looked at later, by first(). The list depends on the
  // row all the same, since the types of the numbered columns may differ from row to row, so it is
  // built anew for each contact.
  std::vector<std::string> names = {"Telephone", "Primary Phone"};
  std::vector<std::string> work = {"Business Phone", "Work Phone", "Company Main Phone", "Business Phone 2"};
  std::vector<std::string> mobile = {"Mobile Phone", "Mobile Number", "Cell Phone"};
  std::vector<std::string> home = {"Home Phone", "Home Phone 2"};
  std::vector<std::string> other = {"Phone", "Telephone Number", "Phone Number", "Other Phone"};
  for (int n = 1; n <= kNumberedColumns; ++n) {
    const std::string type = numberedPhoneType(columns, n);
    // Comes before the other tests because a type may hold two words: "work fax" would otherwise
    // pass as a work telephone.
    if (says(type, "fax") || says(type, "pager")) continue;
    const std::string value = numbered("Phone # - Value", n);
    // The star is tested before the kind, so "* mobile" joins the preferred names and comes ahead
    // of "Business Phone". A column with no type at all falls through to the last group.
    if (!type.empty() && type.front() == '*')
      names.push_back(value);
    else if (says(type, "work"))
      work.push_back(value);
    else if (says(type, "mobile") || says(type, "cell"))
      mobile.push_back(value);
    else if (says(type, "home"))
      home.push_back(value);
    else
      other.push_back(value);
  }
  // The preferred names are in the list already; the groups follow in order of preference, and
  // first() stops at the first filled cell.
  for (const auto* group : {&work, &mobile, &home, &other})
    names.insert(names.end(), group->begin(), group->end());
  return names;
}

std::string takeTelephone(const Columns& columns) {
  return firstOfSeveral(columns.first(telephoneColumns(columns)).value_or(""));
}

// How many values a cell holds: one web mail export puts several in one.
int valuesIn(const std::optional<std::string>& cell) {
  // A blank cell holds no value; otherwise there is one more than there are separators, so "a :::
  // b ::: c" gives 3.
  if (!cell || trimmed(*cell).empty()) return 0;
  int count = 1;
  for (std::size_t at = cell->find(" ::: "); at != std::string::npos; at = cell->find(" ::: ", at + 1))
    ++count;
  return count;
}

// Looks for the words anywhere in the name, and with case: the caller passes names from
// Columns::names(), which are lower case, and words to match.
bool mentions(const std::string& name, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words)
    if (name.find(word) != std::string::npos) return true;
  return false;
}

// The values of a row that the record has no field for, by the kind their
// column names: e-mail addresses, the telephones beside the one taken, job
// titles and suffixes.
void countLeftOut(const Columns& columns, Contact& contact) {
  int telephones = 0;
  for (const std::string& name : columns.names()) {
    const int values = valuesIn(columns.value(name));
    // Columns that only describe a value must go first: "phone 1 - type" contains "phone" and
    // would otherwise be counted as a telephone.
    if (values == 0 || mentions(name, {"type", "label", "display"})) continue;
    if (mentions(name, {"e-mail", "email"}))
      contact.leaveOut(LeftOut::EmailAddress, values);
    else if (mentions(name, {"phone", "fax", "pager", "telex", "isdn", "callback"}))
      telephones += values;
    else if (name == "job title" || (name.starts_with("organization ") && name.ends_with(" - title")))
      contact.leaveOut(LeftOut::JobTitle, values);
    else if (name == "suffix" || name == "name suffix")
      contact.leaveOut(LeftOut::Suffix, values);
  }
  // The telephone in the record is among the values just counted, so one is taken off. "a ::: b"
  // in one column and a home number in another make 3 values, 1 taken and 2 further ones. The
  // field must therefore be filled before this function is called.
  const int taken = contact.fields[field::kTelephone].empty() ? 0 : 1;
  if (telephones > taken) contact.leaveOut(LeftOut::FurtherTelephone, telephones - taken);
}

// Fills the fields from the row set in columns. Steps further down rely on fields set above them,
// so the order matters: company and names before the full name, telephone before the count.
Contact contactOf(const Columns& columns, const ColumnChoice& chosen) {
  Contact contact;
  RecordFields& f = contact.fields;
  f[field::kTitle] = columns.first({"Title", "Name Prefix", "Prefix"}).value_or("");
  const std::string given = columns.first({"First Name", "Given Name", "FirstName"}).value_or("");
  // The system's own column holds name and initial together already, so it is used as it stands,
  // even when empty; only without it are the parts joined.
  if (const auto own = columns.value("First Name and Initial"))
    f[field::kFirstName] = *own;
  else
    f[field::kFirstName] =
        firstNameAndInitial(given, columns.first({"Middle Name", "Additional Name"}).value_or(""));
  f[field::kLastName] = columns.first({"Last Name", "Family Name", "Surname", "LastName"}).value_or("");
  f[field::kCompany] = columns
                           .first({"Company", "Organization 1 - Name", "Organization Name", "Organization",
                                   "Organisation", "Business Name"})
                           .value_or("");
  // A company's own row names the company where a person's name would be.
  if (f[field::kFirstName].empty() && f[field::kLastName].empty()) {
    // A full name is used only when both name fields are empty. If it equals the company, apart
    // from case and outer blanks, it is dropped: "Acme Corp" would otherwise be split into first
    // name "Acme" and last name "Corp".
    const std::string fullName = columns.first({"Name", "Display Name", "Full Name"}).value_or("");
    if (lowerCase(trimmed(fullName)) != lowerCase(trimmed(f[field::kCompany])))
      takeFullName(fullName, contact);
  }
  takeAddress(columns, contact);
  f[field::kTelephone] = takeTelephone(columns);
  // These four fields are looked up under this system's own column names alone.
  for (const int own : {field::kRecordType, field::kSubType, field::kVariable, field::kExpirationDate})
    f[own] = columns.value(fieldName(own)).value_or("");
  f[field::kNotes] = columns.first({"Notes", "Note"}).value_or("");
  // A Salutation column counts even when its cell is empty; without the column the given name
  // stands in, without the middle initial.
  f[field::kSalutation] = columns.value("Salutation").value_or(given);
  // The user's choices come after the built-in rules so that they replace what those found, even
  // with an empty cell.
  for (const auto& [chosenField, column] : chosen) f[chosenField] = columns.value(column).value_or("");
  // Cleared after the choices, since one of them may name the number field: a contact gets its
  // number only when it is added.
  f[field::kNumber].clear();
  countLeftOut(columns, contact);
  return contact;
}

// One known name is enough to accept the header. The table of field names adds the headings of
// this system's own export to the list.
bool namesSomethingKnown(const Columns& columns) {
  static const Names known = {"First Name",
                              "Given Name",
                              "Last Name",
                              "Family Name",
                              "Name",
                              "Display Name",
                              "Company",
                              "Organization 1 - Name",
                              "Organization Name",
                              "Organization",
                              "Notes",
                              "Phone 1 - Value",
                              "Business Phone",
                              "Home Phone",
                              "E-mail Address"};
  for (const std::string_view name : known)
    if (columns.has(name)) return true;
  for (const FieldNames& names : kFieldNames)
    if (columns.has(names.name)) return true;
  return false;
}

}  // namespace

// The text belongs to the constant table, so the view stays valid; a number that is no field gives
// an empty one.
std::string_view fieldName(int f) {
  for (const FieldNames& names : kFieldNames)
    if (names.field == f) return names.name;
  return {};
}

// Takes the heading of the export or the short name, in any case and with blanks around it: " ZIP
// " and "zip code" both give the zip code field.
std::optional<int> fieldByName(std::string_view name) {
  const std::string wanted = lowerCase(trimmed(name));
  for (const FieldNames& names : kFieldNames)
    if (wanted == lowerCase(names.name) || wanted == names.shortName) return names.field;
  if (wanted == "telephone") return field::kTelephone;
  return std::nullopt;
}

namespace {

// A tab between quotation marks could not be seen in a message, so it is named in words.
std::string separatorName(char separator) {
  if (separator == '\t') return "tabs";
  return std::string("\"") + separator + "\"";
}

}  // namespace

ContactReading readCsvContacts(std::string_view text, const ColumnChoice& chosen,
                               std::optional<char> separator) {
  // A separator given by the caller wins; otherwise it is worked out from the header row.
  const char between = separator.value_or(csvSeparatorOf(text));
  const std::vector<CsvRow> rows = readCsv(text, between);
  if (rows.empty()) throw SourceError("the file holds no header row");
  const CsvRow& header = rows.front();
  if (header.fault) throw SourceError("the header row is damaged: " + *header.fault);
  // The index is built once from the header and used for all rows; setRow below changes only which
  // row it reads.
  Columns columns(header.values);
  // Checked once here, so that a mistyped column name stops the reading instead of leaving the
  // field empty in every contact.
  for (const auto& [f, column] : chosen)
    if (!columns.has(column)) throw SourceError("the header row has no column \"" + column + "\"");
  // A header split at the wrong character tends to become one long name that matches nothing,
  // which is why the message tells the separator used. With columns chosen by the user, no known
  // name is needed.
  if (chosen.empty() && !namesSomethingKnown(columns))
    throw SourceError("the header row, read as values separated by " + separatorName(between) +
                      ", names no column this program knows; name them with --map FIELD=COLUMN");

  ContactReading reading;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    if (row.fault) {
      reading.skipped.push_back({row.line, *row.fault});
      continue;
    }
    // With more values than headings, it is uncertain which value belongs to which column, as when
    // a comma in an address was not quoted, so the row is skipped. A shorter row is accepted and
    // its missing cells read as empty.
    if (row.values.size() > header.values.size()) {
      reading.skipped.push_back({row.line, std::to_string(row.values.size()) +
                                               " values where the header has " +
                                               std::to_string(header.values.size()) + " columns"});
      continue;
    }
    columns.setRow(row.values);
    Contact contact = contactOf(columns, chosen);
    contact.line = row.line;
    // Read from the row and not from the contact, whose number field contactOf has cleared.
    contact.ownRecord = !trimmed(columns.value(fieldName(field::kNumber)).value_or("")).empty();
    reading.contacts.push_back(std::move(contact));
  }
  return reading;
}

std::string writeCsvContacts(const std::vector<RecordFields>& records, char separator) {
  std::vector<std::string> values;
  values.reserve(kFieldNames.size());
  for (const FieldNames& names : kFieldNames) values.emplace_back(names.name);
  std::string out = csvRow(values, separator);
  for (const RecordFields& record : records) {
    // Index 0 of a record holds nothing and is left out, which lines the 15 values up with the 15
    // headings.
    values.assign(record.begin() + 1, record.end());
    out += csvRow(values, separator);
  }
  return out;
}

}  // namespace quil::data
