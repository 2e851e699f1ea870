#pragma once

#include <string>

using String = std::string;
