// A feature's sender file as the generator reads it (tests/network/feature_headers_test.py).
#include "SampleRequests.h"

int SampleRequests::sendPlain() { return 1; }

int SampleRequests::sendWrapped(int first, short second, bool third, const char* data,
                                const int* cells) {
    return first + second + third + (data ? 1 : 0) + (cells ? *cells : 0);
}

int SampleRequests::sendText(const std::string& text) { return get() == this ? static_cast<int>(text.size()) : 0; }

SampleRequests* SampleRequests::get() { return nullptr; }
