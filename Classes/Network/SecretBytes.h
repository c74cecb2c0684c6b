#pragma once
// Bytes that may carry a secret (a login request's password): the output rings, a held request's
// encoded body and the batch the send thread hands to the socket. They are overwritten before their
// memory is given back or reused, with a wipe the compiler may not drop as a dead store.
#include <cstddef>
#include <vector>

// Overwrites n bytes with zeros.
void wipeBytes(void* bytes, size_t n);

// Wipes a copy of ring bytes and gives its memory back. `what` names the buffer for the watcher.
void releaseSecretBytes(std::vector<char>& bytes, const char* what);

// Tests watch the released copies: the watcher sees each one after its wipe, before its memory goes.
// It may run on the send thread.
using SecretReleaseWatcher = void (*)(const char* what, const char* bytes, size_t n);
void setSecretReleaseWatcher(SecretReleaseWatcher watcher);
