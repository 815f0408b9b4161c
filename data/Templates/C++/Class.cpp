/*
 * Defines MyClass's constructor, whose body holds only {|}, and a defaulted destructor.
 */
#include "MyClass.h"

MyClass::MyClass()
{
    {|}
}

MyClass::~MyClass() = default;
