// Accessors, comparison and kind letters of the platform's value type.
#include "runtime/value.h"

namespace rt {

bool Value::asLogical() const {
  const bool* b = std::get_if<bool>(&v_);
  return b ? *b : false;
}

double Value::asNumber() const {
  const double* n = std::get_if<double>(&v_);
  return n ? *n : 0.0;
}

const std::string& Value::asText() const {
  static const std::string empty;
  const std::string* s = std::get_if<std::string>(&v_);
  return s ? *s : empty;
}

Date Value::asDate() const {
  const Date* d = std::get_if<Date>(&v_);
  return d ? *d : Date{};
}

const List& Value::asList() const {
  static const List empty;
  const auto* l = std::get_if<std::shared_ptr<List>>(&v_);
  return l && *l ? **l : empty;
}

List& Value::mutableList() {
  auto* l = std::get_if<std::shared_ptr<List>>(&v_);
  if (!l || !*l) {
    v_ = std::make_shared<List>();
    l = std::get_if<std::shared_ptr<List>>(&v_);
  }
  return **l;
}

bool Value::operator==(const Value& other) const {
  // The variant compares kinds first, then contents; for lists it compares
  // the shared pointers, which is identity.
  return v_ == other.v_;
}

char Value::typeLetter() const {
  switch (type()) {
    case Type::Nil: return 'U';
    case Type::Logical: return 'L';
    case Type::Number: return 'N';
    case Type::Text: return 'C';
    case Type::Date: return 'D';
    case Type::List: return 'A';
  }
  return 'U';
}

}  // namespace rt
