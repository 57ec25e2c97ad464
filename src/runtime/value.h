// The platform's one value type: empty, logical, number, text (bytes),
// date (a day number) or list. Lists are shared by reference, as the
// platform's arrays are; every other kind is copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rt {

enum class Type : std::uint8_t { Nil, Logical, Number, Text, Date, List };

// A calendar day as a Julian day number; 0 is the empty date.
struct Date {
  long julian = 0;
  bool operator==(const Date&) const = default;
};

class Value;
using List = std::vector<Value>;

class Value {
 public:
  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(long n) : v_(static_cast<double>(n)) {}
  Value(unsigned n) : v_(static_cast<double>(n)) {}
  Value(double n) : v_(n) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Date d) : v_(d) {}
  Value(List items) : v_(std::make_shared<List>(std::move(items))) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNil() const { return type() == Type::Nil; }
  bool isLogical() const { return type() == Type::Logical; }
  bool isNumber() const { return type() == Type::Number; }
  bool isText() const { return type() == Type::Text; }
  bool isDate() const { return type() == Type::Date; }
  bool isList() const { return type() == Type::List; }

  // Accessors assume the kind was tested; a wrong kind yields the kind's
  // empty value (false, 0, "", empty date, empty list).
  bool asLogical() const;
  double asNumber() const;
  const std::string& asText() const;
  Date asDate() const;
  const List& asList() const;
  List& mutableList();  // the shared list itself; a non-list becomes an empty list

  // Same kind and same contents (lists compare by identity).
  bool operator==(const Value& other) const;

  // One letter per kind, as the platform names them: U L N C D A.
  char typeLetter() const;

 private:
  std::variant<std::monostate, bool, double, std::string, Date,
               std::shared_ptr<List>>
      v_;
};

// Positional arguments of a routine call. An omitted position is Nil; the
// size is the number of arguments passed, which some routines test.
using Args = std::vector<Value>;

// Every routine known by name has this shape.
using Routine = Value (*)(const Args&);

// Argument i (0-based), or Nil when fewer were passed.
inline const Value& arg(const Args& a, std::size_t i) {
  static const Value nil;
  return i < a.size() ? a[i] : nil;
}

}  // namespace rt
