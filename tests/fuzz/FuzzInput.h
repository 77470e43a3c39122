// What every harness shares: the log goes nowhere (log.txt would flush a line per message), and
// readers that take a path get the input as a scratch file of this process.
#pragma once

#include "core/Log.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class FuzzInput {
public:
    explicit FuzzInput(const char* extension)
          : path_("fuzz_input_" + std::to_string(::getpid()) + extension)
    {
        democore::Log::redirect(&discard_);
    }
    ~FuzzInput() { democore::Log::redirect(nullptr); }
    FuzzInput(const FuzzInput&) = delete;
    FuzzInput& operator=(const FuzzInput&) = delete;

    // Writes the input to the scratch file and answers its path.
    const std::string& write(const std::uint8_t* data, std::size_t size)
    {
        discard_.str("");
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }

private:
    std::string path_;
    std::ostringstream discard_;
};
