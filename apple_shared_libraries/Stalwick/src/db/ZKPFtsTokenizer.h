#pragma once

// The full-text extension's tokenizer interface (version 0), as SQLite calls it: the extension fills in
// the `module` and `tokenizer` back pointers after create and open, so each object begins with its own.

struct ZKPFtsTokenizerModule;

struct ZKPFtsTokenizer {
    const ZKPFtsTokenizerModule* module;
};

struct ZKPFtsTokenizerCursor {
    ZKPFtsTokenizer* tokenizer;
};

struct ZKPFtsTokenizerModule {
    int version;
    int (*create)(int argc, const char* const* argv, ZKPFtsTokenizer** tokenizer);
    int (*destroy)(ZKPFtsTokenizer* tokenizer);
    int (*open)(ZKPFtsTokenizer* tokenizer, const char* input, int bytes, ZKPFtsTokenizerCursor** cursor);
    int (*close)(ZKPFtsTokenizerCursor* cursor);
    int (*next)(ZKPFtsTokenizerCursor* cursor, const char** token, int* bytes, int* startOffset, int* endOffset,
                int* position);
};
