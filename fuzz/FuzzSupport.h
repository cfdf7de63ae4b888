// What every fuzz target shares: the program's surroundings (an offscreen
// application, a program folder, a ui host that answers every question with
// its escape button), the input written to a file when the reader takes a
// path, and the check that a refusal carries the program's own error number.
#pragma once

#include "platform/runtime/VbError.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace fuzz {

// Sets up once per process; every target's LLVMFuzzerInitialize calls it.
void init();

// Before each input: forgets the messages shown so far.
void startInput();

// A folder of the process's own (in memory when /dev/shm exists), and the
// program folder inside it.
QString workDir();

// Writes the input into workDir()/name, replacing what was there.
QString writeInput(const uint8_t* data, size_t size, const QString& name);

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Aborts (a finding for the fuzzer) unless the error's number is allowed.
void expectError(const vb::VbError& e, std::initializer_list<int> allowed, const char* reader);

}  // namespace fuzz
