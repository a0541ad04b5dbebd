#pragma once
// The small I/O interface every SoundFont and WAV routine works through: a source to read from and
// a sink to write to, each with a file backend and an in-memory backend (tests, fuzzing).
#include <compare>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace soundfont {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to out.size() bytes at the current position; returns the count read.
    virtual size_t Read(std::span<uint8_t> out) = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Tell() const = 0;
    virtual uint64_t Size() const = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(std::span<const uint8_t> bytes) = 0;
    virtual void Seek(uint64_t position) = 0;
    virtual uint64_t Tell() const = 0;
    // True once any write or seek has failed; stays true.
    virtual bool Failed() const = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t Read(std::span<uint8_t> out) override;
    bool Seek(uint64_t position) override;
    uint64_t Tell() const override { return position_; }
    uint64_t Size() const override { return bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    uint64_t position_ = 0;
};

class MemorySink final : public ByteSink {
public:
    void Write(std::span<const uint8_t> bytes) override;
    void Seek(uint64_t position) override;
    uint64_t Tell() const override { return position_; }
    bool Failed() const override { return false; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
};

// Unbuffered reading of a regular file: each Read is one read of the file, so walking the chunk
// headers of a large file touches only those headers.
class FileSource final : public ByteSource {
public:
    // nullptr when the path is not a regular file that can be opened for reading.
    static std::unique_ptr<FileSource> Open(const std::filesystem::path& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    size_t Read(std::span<uint8_t> out) override;
    bool Seek(uint64_t position) override;
    uint64_t Tell() const override { return position_; }
    uint64_t Size() const override { return size_; }
    // The opened file's identity (device and inode): one file however it was named.
    struct Identity {
        uint64_t device = 0;
        uint64_t inode = 0;
        auto operator<=>(const Identity&) const = default;
    };
    Identity FileIdentity() const { return identity_; }

private:
    FileSource(int descriptor, uint64_t size, Identity identity)
        : descriptor_(descriptor), size_(size), identity_(identity) {}
    int descriptor_;
    uint64_t size_;
    Identity identity_;
    uint64_t position_ = 0;
};

// Buffered writing into a file open for writing, such as the temporary file of a replacement.
class FileSink final : public ByteSink {
public:
    // Writes at the descriptor's position; the descriptor stays open and its owner's. nullptr when
    // it cannot be written through.
    static std::unique_ptr<FileSink> Over(int descriptor);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void Write(std::span<const uint8_t> bytes) override;
    void Seek(uint64_t position) override;
    uint64_t Tell() const override { return position_; }
    bool Failed() const override { return failed_; }
    // Flushes and closes; false when anything written did not reach the file.
    bool Close();

private:
    FileSink(std::FILE* file, std::unique_ptr<char[]> buffer) : file_(file), buffer_(std::move(buffer)) {}
    std::FILE* file_;
    std::unique_ptr<char[]> buffer_; // the file's write buffer: large, so sample data goes out in few writes
    uint64_t position_ = 0;
    bool failed_ = false;
};

} // namespace soundfont
