// artgen: draws every image of the texture table into the game folder.
//
//   artgen GAME_DIR [--contact FILE] [--stamp FILE] [--only Name,Name,...] [--threads N]
//
// Each file of the table is written once (slots sharing a file share the
// picture), only rewritten when its bytes change, and is the same byte for
// byte on every run. --contact writes an overview of all slots with names.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Art.h"
#include "GameIcon.h"
#include "render/TextureTable.h"
#include "stb_image_write.h"

#ifndef ARTGEN_FONT_BOLD
// Used unless the build defines its own path; the same goes for the mono font.
#define ARTGEN_FONT_BOLD "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif
#ifndef ARTGEN_FONT_MONO
#define ARTGEN_FONT_MONO "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"
#endif

namespace {

// Longest side of a thumbnail in pixels; the contact sheet derives its tile size from it.
constexpr int ThumbSize = 120;

// One output file and the outcome of drawing it. The worker that takes a job is the only one to
// write to it, and main reads the results after joining the threads.
struct FileJob {
    Texture slot;      // first slot naming the file
    std::string path;  // relative to the game folder
    // Filled only when a contact sheet was asked for.
    Image thumb;
    size_t rgbaBytes = 0;
    bool failed = false;
};

// An empty contact, stamp or icons path skips that step, an empty `only` selects all slots, and a
// thread count of zero or less means one per hardware thread.
struct Options {
    std::string gameDir;
    std::string contact;
    std::string stamp;
    std::set<std::string> only;
    int threads = 0;
    std::string icons;  // folder of the icon theme sizes (NxN/apps/quillfen.png)
};

// The first argument that is not a known option becomes the game folder, and a second such
// argument is an error, as are an option without its value and a missing folder.
bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string value;
        if (a == "--contact") {
            if (!next(&o->contact)) return false;
        } else if (a == "--stamp") {
            if (!next(&o->stamp)) return false;
        } else if (a == "--only") {
            if (!next(&value)) return false;
            // The set drops repeated names: A,B,A selects two slots.
            std::stringstream ss(value);
            std::string name;
            while (std::getline(ss, name, ',')) o->only.insert(name);
        } else if (a == "--icons") {
            if (!next(&o->icons)) return false;
        } else if (a == "--threads") {
            if (!next(&value)) return false;
            // atoi gives 0 for text that is no number, which selects the default thread count.
            o->threads = std::atoi(value.c_str());
        } else if (o->gameDir.empty()) {
            o->gameDir = a;
        } else {
            return false;
        }
    }
    return !o->gameDir.empty();
}

// One image holds all frames of the slot as a grid of equal cells, and the slot's draw function is
// called once per cell with a pen for that cell.
Image RenderSlot(Texture slot, const TextureTableRow& row, const SlotArt& art, const ArtFonts& fonts) {
    Image image = MakeImage(art.cellW * static_cast<int>(row.columns), art.cellH * static_cast<int>(row.rows));
    const int frames = static_cast<int>(row.columns * row.rows);
    for (int r = 0; r < static_cast<int>(row.rows); ++r)
        for (int c = 0; c < static_cast<int>(row.columns); ++c) {
            // Frames count along the rows: with 4 columns, row 1 and column 2 is frame 6.
            CellJob job{CellPen(image, c, r, art.cellW, art.cellH), slot, r * static_cast<int>(row.columns) + c,
                        frames, &fonts};
            art.draw(job);
        }
    return image;
}

// Callback for stb_image_write, which may deliver a PNG in several pieces; `context` is the vector
// that collects them.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// An unchanged file counts as success and is not opened for writing, so its modification time
// stays as it was. The contents are read only if the sizes already match.
bool WriteIfChanged(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) == bytes.size()) {
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes) return true;
    }
    // The error code is not looked at here: if the folder is missing, opening the file fails and
    // the stream reports it below.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool EncodePng(const Image& image, std::vector<unsigned char>* png) {
    const std::vector<uint8_t> rgba = ToRgba8(image);
    // AppendBytes only adds to the end, so bytes left from an earlier image must go first.
    png->clear();
    return stbi_write_png_to_func(AppendBytes, png, image.width, image.height, 4, rgba.data(), image.width * 4) != 0;
}

Image MakeThumb(const Image& image) {
    // The smaller ratio makes both sides fit and keeps the proportions: 512 x 256 becomes 120 x
    // 60. Small images are enlarged the same way, and very thin ones keep at least one pixel.
    const float k = std::min(static_cast<float>(ThumbSize) / image.width, static_cast<float>(ThumbSize) / image.height);
    const int w = std::max(1, static_cast<int>(image.width * k)), h = std::max(1, static_cast<int>(image.height * k));
    Image thumb = MakeImage(w, h);
    DrawImageScaled(thumb, image, 0, 0, w, h);
    return thumb;
}

// Draws, encodes and writes one file. A failure is printed and marked in the job instead of ending
// the run, so the other files are still made and main counts the failures at the end.
void RunJob(FileJob& job, const Options& options, const ArtFonts& fonts) {
    const TextureTableRow* row = TextureTableRowOf(job.slot);
    SlotArt art;
    if (!row || !ArtFor(job.slot, &art) || !art.draw) {
        std::fprintf(stderr, "artgen: no art for %s\n", SlotName(job.slot).c_str());
        job.failed = true;
        return;
    }
    const Image image = RenderSlot(job.slot, *row, art, fonts);
    job.rgbaBytes = static_cast<size_t>(image.width) * image.height * 4;
    std::vector<unsigned char> png;
    if (!EncodePng(image, &png) || !WriteIfChanged(std::filesystem::path(options.gameDir) / job.path, png)) {
        std::fprintf(stderr, "artgen: could not write %s\n", job.path.c_str());
        job.failed = true;
        return;
    }
    if (!options.contact.empty()) job.thumb = MakeThumb(image);
}

// Squares of 8 pixels in two greys that show where a thumbnail is transparent. There is no
// clipping, so the rectangle must lie inside the sheet.
void PaintChecker(Image& sheet, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float v = ((x / 8 + y / 8) % 2) ? 0.78f : 0.9f;
            float* p = &sheet.px[(static_cast<size_t>(y0 + y) * sheet.width + x0 + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 1;
        }
}

// Lays out one labelled tile per slot in table order. Slots sharing a file each get a tile with
// the same thumbnail, so this needs the finished jobs.
bool WriteContactSheet(const Options& options, const std::vector<FileJob>& jobs, const ArtFonts& fonts) {
    std::map<std::string, const FileJob*> byPath;
    // Points into `jobs`, which must not change while the map is in use.
    for (const FileJob& job : jobs) byPath[job.path] = &job;
    std::vector<Texture> slots;
    for (int i = 0; i < TextureTableSize; ++i) {
        const Texture slot = static_cast<Texture>(i);
        const TextureTableRow* row = TextureTableRowOf(slot);
        if (!row) continue;
        if (row->path && !byPath.count(row->path)) continue;  // not rendered in this run
        // Slots without a file get a tile with just the checker and the name, but not when the run
        // is limited to chosen slots.
        if (!row->path && !options.only.empty()) continue;
        slots.push_back(slot);
    }
    const int tileW = ThumbSize + 16, tileH = ThumbSize + 34, columns = 20;
    // Rounds up, so 41 slots at 20 per row need 3 rows. An empty list still gets one row below,
    // which keeps the image height above zero.
    const int rows = static_cast<int>((slots.size() + columns - 1) / columns);
    Image sheet = MakeImage(columns * tileW, std::max(1, rows) * tileH);
    for (size_t i = 0; i < sheet.px.size(); i += 4) {
        sheet.px[i] = 0.2f;
        sheet.px[i + 1] = 0.18f;
        sheet.px[i + 2] = 0.24f;
        sheet.px[i + 3] = 1;
    }
    TextStyle label;
    label.top = label.bottom = Hex(0xf4f0ff);
    for (size_t n = 0; n < slots.size(); ++n) {
        const int tx = static_cast<int>(n % columns) * tileW, ty = static_cast<int>(n / columns) * tileH;
        PaintChecker(sheet, tx + 8, ty + 6, ThumbSize, ThumbSize);
        const TextureTableRow* row = TextureTableRowOf(slots[n]);
        if (row->path) {
            // Slots with a path were kept only if byPath had it, so the lookup finds a job.
            const Image& thumb = byPath[row->path]->thumb;
            // Centres thumbnails that are narrower or lower than the square.
            CopyImage(sheet, thumb, tx + 8 + (ThumbSize - thumb.width) / 2, ty + 6 + (ThumbSize - thumb.height) / 2);
        }
        const std::string name = std::to_string(EnumValue(slots[n])) + " " + SlotName(slots[n]);
        Pen pen = CellPen(sheet, 0, 0, sheet.width, sheet.height);
        // One unit becomes one pixel, so the label can use the sheet coordinates of its tile. The
        // clip rectangle then keeps it from running into the neighbours.
        pen.m[0] = pen.m[4] = 1;  // pixel units
        pen.clipX0 = tx;
        pen.clipX1 = tx + tileW;
        pen.clipY0 = ty;
        pen.clipY1 = ty + tileH;
        DrawText(pen, fonts.bold, name, {tx + tileW * 0.5f, ty + ThumbSize + 18.0f}, tileW - 6.0f, 13, label);
    }
    std::vector<unsigned char> png;
    return EncodePng(sheet, &png) && WriteIfChanged(options.contact, png);
}

// The desktop icon in every theme size, beside the game's art.
bool WriteGameIcons(const std::string& folder) {
    // Stops at the first size that fails; icons already written stay in place.
    for (int size : GameIconSizes) {
        const std::filesystem::path dir =
            std::filesystem::path(folder) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        std::vector<unsigned char> png;
        if (error || !EncodePng(GameIconImage(size), &png) || !WriteIfChanged(dir / "quillfen.png", png)) {
            std::fprintf(stderr, "artgen: could not write the %d px icon into %s\n", size, dir.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

// Exits with 2 for bad arguments or unknown slot names and with 1 when a font cannot be read or an
// output fails.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: artgen GAME_DIR [--contact FILE] [--stamp FILE] [--only Name,Name] [--threads N] [--icons DIR]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    ArtFonts fonts;
    // Loaded before any thread starts; the workers share the fonts and only read them.
    if (!LoadFont(fonts.bold, ARTGEN_FONT_BOLD) || !LoadFont(fonts.mono, ARTGEN_FONT_MONO)) {
        std::fprintf(stderr, "artgen: cannot read the fonts %s and %s\n", ARTGEN_FONT_BOLD, ARTGEN_FONT_MONO);
        return 1;
    }

    std::vector<FileJob> jobs;
    std::set<std::string> seenPaths, matched;
    for (int i = 0; i < TextureTableSize; ++i) {
        const Texture slot = static_cast<Texture>(i);
        const TextureTableRow* row = TextureTableRowOf(slot);
        if (!row || !row->path) continue;
        const std::string name = SlotName(slot);
        if (!options.only.empty() && !options.only.count(name)) continue;
        // Has to come before the check for repeated paths. Otherwise a name chosen with --only
        // whose file already has a job would be reported as unknown.
        matched.insert(name);
        // Slots that share a file make one job, drawn for the first of them that was selected.
        if (!seenPaths.insert(row->path).second) continue;
        jobs.push_back(FileJob{slot, row->path, Image{}, 0, false});
    }
    // Also catches slots that exist but have no file, since those never reach `matched`.
    for (const std::string& name : options.only)
        if (!matched.count(name)) {
            std::fprintf(stderr, "artgen: unknown slot %s\n", name.c_str());
            return 2;
        }

    // Workers take files in table order; each file's bytes depend on nothing
    // but its own slot, so the thread count never changes the output.
    int threads = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    // No more threads than files, and at least one even if there are no jobs or
    // hardware_concurrency returns 0.
    threads = std::max(1, std::min(threads, static_cast<int>(jobs.size())));
    std::atomic<size_t> nextJob{0};
    auto worker = [&]() {
        // The atomic counter hands out each index once, so no two threads touch the same job.
        // `jobs` must not grow or shrink while they run.
        for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) RunJob(jobs[i], options, fonts);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the main thread works too.
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    // The results may be read only after all threads have ended.
    for (std::thread& t : pool) t.join();

    size_t failures = 0, bytes = 0;
    for (const FileJob& job : jobs) {
        failures += job.failed ? 1 : 0;
        bytes += job.rgbaBytes;
    }
    // The contact sheet, the icons and the stamp each need everything before them to have
    // succeeded.
    if (failures == 0 && !options.contact.empty() && !WriteContactSheet(options, jobs, fonts)) {
        std::fprintf(stderr, "artgen: could not write the contact sheet %s\n", options.contact.c_str());
        ++failures;
    }
    if (failures == 0 && !options.icons.empty() && !WriteGameIcons(options.icons)) ++failures;
    if (failures) return 1;
    // Written last, so a fresh stamp means that the whole run succeeded. It is rewritten even if
    // no image changed.
    if (!options.stamp.empty()) {
        std::ofstream stamp(options.stamp, std::ios::trunc);
        stamp << jobs.size() << " files\n";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen: %zu files, %.1f MB of RGBA, %.2f s on %d threads\n", jobs.size(), bytes / 1048576.0, seconds,
                threads);
    return 0;
}
