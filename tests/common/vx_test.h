#pragma once
// The header every test file sees first (through the precompiled header, or forced in): the
// Qt printers and set-up that belongs to the tests of one source file.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#if __has_include(<QString>)
#include "vx_test_printers.h"
#endif

namespace vx_test {

// For set-up that only the tests of one file need, in a program that holds a whole folder:
// env's SetUp runs just before the first test of `file` (pass __FILE__) that runs in this
// process, and its TearDown, if SetUp ran, when the program's tests end. Returns env.
::testing::Environment* AddFileEnvironment(const char* file, ::testing::Environment* env);

// This process's private folder (HOME, XDG folders and TMPDIR live below it).
const char* privateRoot();

} // namespace vx_test

namespace vx_test {

inline void printName(std::ostream* os, const char* name) {
    *os << (name ? name : "(null)");
}
inline void printName(std::ostream* os, const std::string& name) {
    *os << name;
}
#if __has_include(<QString>)
inline void printName(std::ostream* os, const QString& name) {
    *os << name.toStdString();
}
#endif

template <class T, class = void>
struct HasName : std::false_type {};
template <class T>
struct HasName<T, std::void_t<decltype(printName(nullptr, std::declval<const T&>().name))>>
    : std::true_type {};

template <class T, class = void>
struct HasLabel : std::false_type {};
template <class T>
struct HasLabel<T, std::void_t<decltype(printName(nullptr, std::declval<const T&>().label))>>
    : std::true_type {};

} // namespace vx_test

// A table's named case prints by its name (or label) where a check fails, not as raw bytes.
// Declared in the anonymous namespace of each test file, so it reaches the case structs defined
// there; a case with its own PrintTo or operator<< keeps that.
namespace {
template <class Case, std::enable_if_t<vx_test::HasName<Case>::value, int> = 0>
std::ostream& operator<<(std::ostream& os, const Case& c) {
    vx_test::printName(&os, c.name);
    return os;
}
template <class Case,
          std::enable_if_t<vx_test::HasLabel<Case>::value && !vx_test::HasName<Case>::value, int> = 0>
std::ostream& operator<<(std::ostream& os, const Case& c) {
    vx_test::printName(&os, c.label);
    return os;
}
} // namespace
