// assetgen-images: regenerates every generated picture of data/graphics.
// Usage: assetgen-images <output dir> <serif font file>
#include <cstdio>
#include <string>

#include "Caustics.h"
#include "Logos.h"
#include "SurfaceTextures.h"

// Exit status 2 means a wrong argument count, 1 a failed image, 0 full success. The font file is
// used by the Quenmar logo alone.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output dir> <serif font file for the logo lettering>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const std::string serif = argv[2];
    bool ok = true;
    // The &= operator does not short-circuit, so each writer runs even after an earlier one
    // failed. One failure is enough to end with status 1.
    ok &= assetgen::writeZoltLogo(dir, 1024, 512);
    ok &= assetgen::writeQuenmarLogo(dir, 1024, 512, serif);
    ok &= assetgen::writeFilmGrain(dir, 512);
    ok &= assetgen::writeSmoke(dir, 256);
    ok &= assetgen::writeFlowField(dir, 256);
    ok &= assetgen::writeCaustics(dir, 256, 32);
    if (!ok) {
        std::fprintf(stderr, "assetgen-images: some images could not be written\n");
        return 1;
    }
    std::printf("assetgen-images: wrote logos, film grain, smoke, flow field and caustics to %s\n", dir.c_str());
    return 0;
}
