#pragma once
#include <zip.h>

#include <memory>

// Owners of libzip handles. An archive is discarded, never closed: closing
// would write it back, and a reader or a writer that fails half way must
// leave the disk as it was (a writer closes explicitly with zip_close and
// then releases the handle).
struct TZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using TZipHandle = std::unique_ptr<zip_t, TZipDiscard>;

struct TZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using TZipSource = std::unique_ptr<zip_source_t, TZipSourceFree>;

struct TZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using TZipFile = std::unique_ptr<zip_file_t, TZipFileClose>;
