/*
 * Stores each share as files in a folder instead of passing it to another program. A share makes
 * the folder, copies the attachment if there is one, then writes a text file with the same base
 * name and logs where it went. Without the folder nothing is written, but a failed copy still
 * leaves the text. The paths of the written files are kept for callers to read.
 */
#include "engine/services/FolderShareSink.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A name that sorts by time and does not clash within one second.
std::string stamp(int sequence) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The pattern gives 15 characters for a four-digit year, well within the buffer.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text) + "-" + std::to_string(sequence);
}

}  // namespace

FolderShareSink::FolderShareSink(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

std::string FolderShareSink::folder() const {
    return (fs::path(dataFolder_) / "shared").string();
}

void FolderShareSink::share(const ShareRequest& request) {
    std::error_code error;
    const fs::path dir = folder();
    fs::create_directories(dir, error);
    if (error) {
        Log::write("share: cannot make " + dir.string() + ": " + error.message());
        return;
    }
    const std::string base = "share-" + stamp(++sequence_);
    // Cleared first, so a share with no attachment or a failed copy does not report the previous
    // share's file.
    lastFile_.clear();
    if (!request.filePath.empty()) {
        // Only the extension of the source name is kept: photo.png becomes the base name plus
        // .png.
        const fs::path target = dir / (base + fs::path(request.filePath).extension().string());
        // The error code form reports a failure without throwing, so the text file is still
        // written.
        fs::copy_file(request.filePath, target, fs::copy_options::overwrite_existing, error);
        if (error) {
            Log::write("share: cannot copy " + request.filePath + ": " + error.message());
        } else {
            lastFile_ = target.string();
        }
    }
    const fs::path textFile = dir / (base + ".txt");
    std::ofstream out(textFile);
    out << "Title: " << request.title << "\n";
    if (!request.subject.empty()) {
        out << "Subject: " << request.subject << "\n";
    }
    out << "\n" << request.text << "\n";
    if (!lastFile_.empty()) {
        out << "\nAttached: " << fs::path(lastFile_).filename().string() << " (" << request.mimeType
            << ")\n";
    }
    // Closing before the test writes out what is buffered, so a failure at that point is noticed
    // too.
    out.close();
    if (!out) {
        Log::write("share: cannot write " + textFile.string());
        return;
    }
    lastText_ = textFile.string();
    Log::write("share: shared into " + dir.string() + " (" +
               fs::path(lastText_).filename().string() +
               (lastFile_.empty() ? "" : ", " + fs::path(lastFile_).filename().string()) + ")");
}

}  // namespace engine
