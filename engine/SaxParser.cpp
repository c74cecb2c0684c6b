/*
 * Feeds a whole XML buffer through Expat and passes elements and text to a SaxDelegate in document
 * order. The callbacks share a ParseState, reached through Expat's user pointer. Text is collected
 * there and delivered as one run when the next tag, comment or processing instruction arrives, so
 * each markup callback must flush before it reports anything.
 */
#include "engine/SaxParser.h"

#include <expat.h>

#include <climits>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

struct ParseState {
    SaxDelegate* delegate = nullptr;
    std::string text;  // the current run of character data, flushed at the next markup
    bool haveText = false;

    // The run is moved out before the delegate is called, so the next one starts empty.
    void flush() {
        if (!haveText) return;
        haveText = false;
        std::string run;
        run.swap(text);
        delegate->textHandler(run);
    }
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attrs) {
    auto* st = static_cast<ParseState*>(user);
    st->flush();
    SaxAttributes attributes;
    // Expat passes names and values alternately and ends the array with null, hence the step of 2.
    for (int i = 0; attrs && attrs[i] && attrs[i + 1]; i += 2) attributes.emplace_back(attrs[i], attrs[i + 1]);
    st->delegate->startElement(name, attributes);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
    auto* st = static_cast<ParseState*>(user);
    st->flush();
    st->delegate->endElement(name);
}

void XMLCALL onText(void* user, const XML_Char* s, int len) {
    auto* st = static_cast<ParseState*>(user);
    // Expat may split one text into several calls, for example around an escaped ampersand, so the
    // pieces are joined. They are not null-terminated; len gives their size.
    st->text.append(s, static_cast<size_t>(len));
    st->haveText = true;
}

// Comments and processing instructions are markup: they end a text run but are not reported.
void XMLCALL onComment(void* user, const XML_Char*) { static_cast<ParseState*>(user)->flush(); }
void XMLCALL onPi(void* user, const XML_Char*, const XML_Char*) { static_cast<ParseState*>(user)->flush(); }

}  // namespace

bool SaxParser::parseData(const char* data, size_t length, SaxDelegate* delegate) {
    if (!delegate) return false;
    // XML_Parse takes an int length, so a larger buffer could not be passed whole.
    if (length > static_cast<size_t>(INT_MAX)) return false;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return false;
    ParseState st;
    st.delegate = delegate;
    XML_SetUserData(parser, &st);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetCommentHandler(parser, onComment);
    XML_SetProcessingInstructionHandler(parser, onPi);
    // No external entities or DTDs are ever fetched.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // XML_TRUE marks this as the final piece, so an element left open is an error. The delegate
    // may already have received events by the time parsing fails.
    bool ok = XML_Parse(parser, data, static_cast<int>(length), XML_TRUE) == XML_STATUS_OK;
    if (ok) st.flush();
    XML_ParserFree(parser);
    return ok;
}

bool SaxParser::parse(const std::string& file, SaxDelegate* delegate) {
    std::string data;
    if (!FileUtils::getInstance()->getData(file, data)) {
        log("SaxParser: cannot read %s", file.c_str());
        return false;
    }
    bool ok = parseData(data.data(), data.size(), delegate);
    if (!ok) log("SaxParser: malformed XML in %s", file.c_str());
    return ok;
}

}  // namespace engine
