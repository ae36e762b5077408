#pragma once
// Report of failing 32-bit result codes (negative means failure): the user sees the code in
// hexadecimal with the system's description, the caller learns whether it was a success.
#include <cstdint>
#include <string>

// Common result codes.
constexpr int32_t kS_OK = 0;
constexpr int32_t kE_NOTIMPL = static_cast<int32_t>(0x80004001u);
constexpr int32_t kE_NOINTERFACE = static_cast<int32_t>(0x80004002u);
constexpr int32_t kE_POINTER = static_cast<int32_t>(0x80004003u);
constexpr int32_t kE_ABORT = static_cast<int32_t>(0x80004004u);
constexpr int32_t kE_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t kE_UNEXPECTED = static_cast<int32_t>(0x8000FFFFu);
constexpr int32_t kE_ACCESSDENIED = static_cast<int32_t>(0x80070005u);
constexpr int32_t kE_HANDLE = static_cast<int32_t>(0x80070006u);
constexpr int32_t kE_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t kE_INVALIDARG = static_cast<int32_t>(0x80070057u);

// True for 0 and positive codes (no message). For a negative code shows "Fehler : &H" + the code in
// upper-case hexadecimal + ", " + SystemMessage(code) and returns false.
bool CheckResult(int32_t code);

// The system's German description of an error or result code (a Win32 error code such as 5, its
// result form 0x80070005, or a common result code such as E_FAIL); for codes made by
// ResultFromErrno the C library's text. Empty when there is none.
std::string SystemMessage(int32_t code);

// The result code for a failed C library call: the matching Win32 code in result form where one
// exists (EACCES -> E_ACCESSDENIED), else a code of its own whose SystemMessage is strerror's text.
int32_t ResultFromErrno(int errorNumber);
