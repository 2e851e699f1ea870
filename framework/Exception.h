#pragma once

#include "String.h"

#include <exception>

// The framework's error family. Everything the program raises derives from Exception and carries the text
// that the message loop shows in its error box. std::bad_alloc is deliberately not part of it: it travels
// up unchanged and is reported by its own what().
class Exception : public std::exception {
  public:
    explicit Exception(String message);
    virtual ~Exception();

    const char *what() const noexcept override;

    String Message;
};

// A text that is not a number of the requested kind.
class EConvertError : public Exception {
  public:
    explicit EConvertError(String message);
};

// Base of the floating-point errors that unmasked hardware exceptions would raise.
class EMathError : public Exception {
  public:
    explicit EMathError(String message);
};

class EOverflow : public EMathError {
  public:
    explicit EOverflow(String message = "Floating point overflow");
};

class EZeroDivide : public EMathError {
  public:
    explicit EZeroDivide(String message = "Floating point division by zero");
};

class EInvalidOp : public EMathError {
  public:
    explicit EInvalidOp(String message = "Invalid floating point operation");
};

// The text an error box shows for a message: a full stop is added when the last character sorts after '.'
// (compared as unsigned bytes, so a message ending in a multi-byte character gets one too).
String ErrorBoxText(const String &message);
