#pragma once
// What the virtual press tests share: the press plug-in loaded from a test's
// program folder through the real loader, a press of a model with its page
// output, and the press's TIFF files and journal read back.

#include "PressSettings.h"

#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/contract/IHvPageOutput.h"
#include "core/contract/IHvPrinter.h"
#include "foundation/HvObject.h"
#include "foundation/MemArchive.h"
#include "printers/PrinterTypes.h"
#include "support/FakeJobInfo.h"
#include "support/FileContents.h"
#include "support/LogFixture.h"
#include "support/MemArchiveCopy.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace press_test {

namespace fs = std::filesystem;

// The TIFF file as a viewer reads it.
struct TiffImage {
    uint32_t width = 0, height = 0;
    uint16_t samples = 0, bits = 0, photometric = 0, unit = 0;
    float x_dpi = 0, y_dpi = 0;
    std::vector<uint8_t> pixels;
};

inline TiffImage read_tiff(const fs::path& path) {
    TiffImage image;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (tiff == nullptr) {
        ADD_FAILURE() << "libtiff cannot open " << path;
        return image;
    }
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &image.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &image.height);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &image.samples);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &image.bits);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &image.photometric);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &image.unit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &image.x_dpi);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &image.y_dpi);
    const tmsize_t row_bytes = TIFFScanlineSize(tiff);
    image.pixels.resize(size_t(row_bytes) * image.height);
    for (uint32_t row = 0; row < image.height; ++row)
        TIFFReadScanline(tiff, image.pixels.data() + size_t(row_bytes) * row, row, 0);
    TIFFClose(tiff);
    return image;
}

// The calls of the journal, without their times.
inline std::vector<std::string> journal_calls(const fs::path& folder) {
    std::vector<std::string> calls;
    std::istringstream lines(test_support::read_file(folder / "journal.txt"));
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line.substr(line.find('\t') + 1));
    return calls;
}

class PressFixture : public ::testing::Test {
protected:
    PressFixture() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        fs::create_directories(program / "Plugins");
        for (const char* file : {"VirtualPress.hvp", "DUD11x0.ppd", "RedoRudar12.ppd"})
            fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / file, program / "Plugins" / file);
        std::vector<std::wstring> errors;
        EXPECT_TRUE(PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(), L"ENGLISH", errors));
        EXPECT_TRUE(errors.empty());
    }
    ~PressFixture() override {
        // Every reference goes before the plug-in's code does.
        output.release();
        printer.release();
        unload_printer_types();
        PluginRegistry::instance().unload_all();
    }

    // Loads the types for a build of model and makes a press of the first.
    PrinterType& press_of(const char* model, const wchar_t* device_name) {
        load_printer_types(model);
        PrinterType* type = find_printer_type(device_name);
        EXPECT_NE(type, nullptr);
        printer = InterfacePtr<IHvPrinter>(type->get_type_object().CreatePrinter(nullptr), false);
        EXPECT_TRUE(printer);
        output = printer.query<IHvPageOutput>();
        return *type;
    }
    void set_settings(const virtual_press::Settings& settings) {
        MemArchive written;
        virtual_press::write_settings(written, settings);
        MemArchive archive = test_support::reading_copy(written);
        printer->LoadSettings(archive);
    }
    std::pair<int32_t, std::wstring> status() {
        wchar_t text[256] = L"untouched";
        const int32_t code = printer->GetStatus(text, 256);
        return {code, text};
    }
    int32_t begin_job(int32_t id) {
        InterfacePtr<HvObject<test_support::FakeJobInfo>> job(new HvObject<test_support::FakeJobInfo>(), false);
        job->job_id = id;
        return output->BeginJob(job.get(), L"Tray1");
    }
    test_support::ScopedProgramFolder program;
    fs::path dud_output = program / "Press Output" / "DUD11x0";
    InterfacePtr<IHvPrinter> printer;
    InterfacePtr<IHvPageOutput> output;
};

} // namespace press_test
