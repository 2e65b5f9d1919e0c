// Sets the C library's locale for a scope, as Qt sets the user's locale at
// the program's start, and puts the one before back at its end.
//
//   const LocaleScope german("de_DE.UTF-8");
//   ASSERT_TRUE(german.Set());
#pragma once

#include <clocale>
#include <string>

class LocaleScope {
public:
    explicit LocaleScope(const char* name)
        : before_(std::setlocale(LC_ALL, nullptr)), set_(std::setlocale(LC_ALL, name) != nullptr) {}
    ~LocaleScope() { std::setlocale(LC_ALL, before_.c_str()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    bool Set() const { return set_; }

private:
    std::string before_;
    bool set_;
};

// The German locale the tests draw under; ./dev generates it.
inline constexpr const char* GermanLocale = "de_DE.UTF-8";
