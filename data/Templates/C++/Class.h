/*
 * Declares a non-copyable MyClass holding one std::string, with {|} in its public section.
 */
#pragma once

#include <string>

class MyClass
{
public:
    MyClass();
    ~MyClass();

    MyClass(const MyClass &) = delete;
    MyClass &operator=(const MyClass &) = delete;

    {|}

private:
    std::string m_name;
};
