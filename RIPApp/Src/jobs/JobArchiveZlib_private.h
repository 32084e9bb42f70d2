#pragma once
// One zlib stream of a job archive entry: deflate at level 1 to store a file,
// inflate to restore one. Every stream is initialised asking for zlib version
// "1.1.4", which archives have always named; zlib accepts any version of the
// same major number. The stream is ended when the holder goes, unless end
// was called.

#include <zlib.h>

#include <cstring>

class ArchiveZStream {
public:
    enum Kind { deflating, inflating };

    static constexpr const char* asked_version = "1.1.4";
    static constexpr int compression_level = 1;

    explicit ArchiveZStream(Kind kind) : kind_(kind) {
        std::memset(&stream_, 0, sizeof stream_);
        const int result =
            kind == deflating
                ? deflateInit_(&stream_, compression_level, asked_version, int(sizeof(z_stream)))
                : inflateInit_(&stream_, asked_version, int(sizeof(z_stream)));
        started_ = result == Z_OK;
    }
    ~ArchiveZStream() { end(); }
    ArchiveZStream(const ArchiveZStream&) = delete;
    ArchiveZStream& operator=(const ArchiveZStream&) = delete;

    bool is_started() const { return started_; }
    z_stream& get() { return stream_; }
    // Ends the stream; true when zlib reports no error. Later calls do nothing.
    bool end() {
        if (!started_)
            return true;
        started_ = false;
        return (kind_ == deflating ? deflateEnd(&stream_) : inflateEnd(&stream_)) == Z_OK;
    }

private:
    Kind kind_;
    z_stream stream_;
    bool started_ = false;
};
