#pragma once
// Made by the build from SampleRequests.cc: its member definitions, declared. Edit them there.

#include <string>

class SampleRequests {
public:
    virtual int sendPlain();
    virtual int sendWrapped(int first, short second, bool third, const char* data, const int* cells);
    virtual int sendText(const std::string& text);

    static SampleRequests* get();

protected:
    virtual ~SampleRequests() = default;
};
