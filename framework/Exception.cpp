#include "Exception.h"

#include <utility>

Exception::Exception(String message) : Message(std::move(message)) {}

Exception::~Exception() = default;

const char *Exception::what() const noexcept
{
    return Message.c_str();
}

EConvertError::EConvertError(String message) : Exception(std::move(message)) {}

EMathError::EMathError(String message) : Exception(std::move(message)) {}

EOverflow::EOverflow(String message) : EMathError(std::move(message)) {}

EZeroDivide::EZeroDivide(String message) : EMathError(std::move(message)) {}

EInvalidOp::EInvalidOp(String message) : EMathError(std::move(message)) {}

String ErrorBoxText(const String &message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + '.';
    return message;
}
