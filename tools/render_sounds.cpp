// Renders every clip of the sound bank to a WAV file, for listening and for
// checking with sox. Usage: render_sounds [output folder] (default ".").
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/audio/SoundBank.h"

namespace {

// Low byte first, as WAV needs, whatever the byte order of the machine: 3 is written as 03 00.
void Put16(std::FILE* file, std::uint16_t value) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    std::fwrite(bytes, 1, 2, file);
}

void Put32(std::FILE* file, std::uint32_t value) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

// 32-bit float WAV, so what sox measures is exactly what the game plays.
bool WriteWav(const std::string& path, const Engine::AudioClip& clip) {
    // Binary mode, so that no byte of the samples is changed as a line ending on Windows.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const std::vector<float> data = clip.Floats();
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.Frequency());
    const auto dataBytes = static_cast<std::uint32_t>(data.size() * 4);
    std::fwrite("RIFF", 1, 4, file);
    // The size of all that follows this field: "WAVE", then the fmt, fact and data chunks, each
    // with its 8 byte header. That is 50 bytes more than the samples, so it must change with any
    // chunk added or resized.
    Put32(file, 4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
    std::fwrite("WAVEfmt ", 1, 8, file);
    // 18 and not 16, because a format other than plain PCM ends with a field for the length of its
    // extra data, the zero written last.
    Put32(file, 18);
    Put16(file, 3);  // IEEE float
    Put16(file, channels);
    Put32(file, rate);
    // Bytes per second, then bytes per sample frame: stereo at 48000 Hz gives 384000 and 8.
    Put32(file, rate * channels * 4);
    Put16(file, static_cast<std::uint16_t>(channels * 4));
    Put16(file, 32);
    Put16(file, 0);
    // The fact chunk goes with formats other than plain PCM and carries the sample count.
    std::fwrite("fact", 1, 4, file);
    Put32(file, 4);
    Put32(file, static_cast<std::uint32_t>(clip.Samples()));
    std::fwrite("data", 1, 4, file);
    Put32(file, dataBytes);
    std::fwrite(data.data(), 4, data.size(), file);
    // Closing writes out what is still buffered, so a failure at that point also makes the clip
    // count as not written.
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    namespace Sounds = Fireworks::Content::Sounds;
    const std::string folder = argc > 1 ? argv[1] : ".";
    std::error_code made;
    // With an error code passed in, a failure is reported below instead of thrown. A folder that
    // already exists is no error.
    std::filesystem::create_directories(folder, made);
    if (made) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), made.message().c_str());
        return 1;
    }
    // The whole bank once, timed as the game makes it; then each clip again for its own time and file.
    const auto started = std::chrono::steady_clock::now();
    // Made only to be timed; the files come from the clips made one by one below.
    const Sounds::SoundBank bank = Sounds::MakeSoundBank();
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
    std::printf("bank made in %.1f ms\n", elapsed.count());
    int failures = 0;
    for (const Sounds::Recipe& recipe : Sounds::Recipes()) {
        const auto clipStarted = std::chrono::steady_clock::now();
        const Sounds::Clip clip = recipe.make();
        // Taken before the file is written, so the disk has no part in the clip's time.
        const auto clipElapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clipStarted);
        const std::string path = folder + "/" + std::string(recipe.key) + ".wav";
        // An empty clip is caught before it is dereferenced. A failure is counted and the loop
        // goes on, so one bad clip does not cost the others their files, but the exit code is then
        // 1.
        if (!clip || !WriteWav(path, *clip)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-18s %6.3f s  %d ch  %5.1f ms%s\n", std::string(recipe.key).c_str(),
                    static_cast<double>(clip->Length()), clip->Channels(), clipElapsed.count(),
                    recipe.loop ? "  loop" : "");
    }
    return failures == 0 ? 0 : 1;
}
