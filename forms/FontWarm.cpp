// Fonts and image readers warmed up on threads of their own while the main window builds.
#include "forms/FontWarm.h"

#include <QCoreApplication>
#include <QImageReader>

#include <dlfcn.h>
#include <thread>

namespace {
std::thread FontThrd;
std::thread ImgThrd;
} // namespace

void FontWarmStart()
{
    // The library comes with Qt's own: looked up, not linked, so that a build without it runs.
    using FcInitFn = int (*)();
    if (const auto fn = reinterpret_cast<FcInitFn>(::dlsym(RTLD_DEFAULT, "FcInit")); fn && !FontThrd.joinable())
        FontThrd = std::thread(fn);
}

void FontWarmWait()
{
    if (FontThrd.joinable())
        FontThrd.join();
}

void ImgWarmStart()
{
    // Qt's plugin loader serialises its users: a reader on this thread that asks first waits for
    // what the warm-up has begun, and takes the plugins it has loaded.
    if (QCoreApplication::instance() && !ImgThrd.joinable())
        ImgThrd = std::thread([] { QImageReader::supportedImageFormats(); });
}

void ImgWarmWait()
{
    if (ImgThrd.joinable())
        ImgThrd.join();
}
