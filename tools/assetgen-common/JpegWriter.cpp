// Baseline sequential JPEG encoder: 8x8 float DCT, the example tables of the JPEG standard, one scan.
#include "JpegWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace assetgen {

namespace {

constexpr std::array<int, 64> kZigzag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

constexpr std::array<int, 64> kLumaQuant = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

constexpr std::array<int, 64> kChromaQuant = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

const uint8_t kDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

const uint8_t kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const uint8_t kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

const uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

struct HuffCode {
    uint16_t code = 0;
    uint8_t length = 0;
};

std::array<HuffCode, 256> buildCodes(const uint8_t bits[16], const uint8_t* values) {
    std::array<HuffCode, 256> table{};
    uint16_t code = 0;
    int k = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int i = 0; i < bits[len - 1]; ++i) {
            table[values[k++]] = {code, static_cast<uint8_t>(len)};
            ++code;
        }
        code <<= 1;
    }
    return table;
}

std::array<int, 64> scaleQuant(const std::array<int, 64>& base, int quality) {
    quality = std::clamp(quality, 1, 100);
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::array<int, 64> q{};
    for (int i = 0; i < 64; ++i) q[i] = std::clamp((base[i] * scale + 50) / 100, 1, 255);
    return q;
}

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& sink) : out(sink) {}
    void put(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i) {
            acc = (acc << 1) | ((value >> i) & 1u);
            if (++count == 8) flushByte();
        }
    }
    void finish() {
        while (count != 0) put(1, 1);  // pad with one bits
    }

private:
    void flushByte() {
        const uint8_t b = static_cast<uint8_t>(acc & 0xff);
        out.push_back(b);
        if (b == 0xff) out.push_back(0x00);
        acc = 0;
        count = 0;
    }
    std::vector<uint8_t>& out;
    uint32_t acc = 0;
    int count = 0;
};

int bitLength(int v) {
    v = std::abs(v);
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

void put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    out.push_back(static_cast<uint8_t>(v & 0xff));
}

struct Component {
    std::vector<float> plane;  // level-shifted samples
    const std::array<int, 64>* quant;
    const std::array<HuffCode, 256>* dc;
    const std::array<HuffCode, 256>* ac;
    int previousDc = 0;
};

// Cosine table for the 8-point DCT: c[u][x] = C(u)/2 * cos((2x+1)u pi/16).
std::array<std::array<double, 8>, 8> dctTable() {
    std::array<std::array<double, 8>, 8> c{};
    for (int u = 0; u < 8; ++u) {
        const double cu = u == 0 ? std::sqrt(0.5) : 1.0;
        for (int x = 0; x < 8; ++x) c[u][x] = 0.5 * cu * std::cos((2 * x + 1) * u * 3.14159265358979323846 / 16.0);
    }
    return c;
}

void encodeBlock(BitWriter& bits, Component& comp, const float block[64],
                 const std::array<std::array<double, 8>, 8>& c) {
    double rows[64];
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            double s = 0.0;
            for (int x = 0; x < 8; ++x) s += c[u][x] * block[y * 8 + x];
            rows[y * 8 + u] = s;
        }
    int coeff[64];
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            double s = 0.0;
            for (int y = 0; y < 8; ++y) s += c[v][y] * rows[y * 8 + u];
            const int idx = v * 8 + u;
            coeff[idx] = static_cast<int>(std::lround(s / (*comp.quant)[idx]));
        }
    // DC difference.
    const int dc = coeff[0];
    const int diff = dc - comp.previousDc;
    comp.previousDc = dc;
    const int cat = bitLength(diff);
    bits.put((*comp.dc)[cat].code, (*comp.dc)[cat].length);
    if (cat) bits.put(static_cast<uint32_t>(diff < 0 ? diff - 1 : diff) & ((1u << cat) - 1), cat);
    // AC run lengths in zigzag order.
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        const int v = coeff[kZigzag[k]];
        if (v == 0) {
            ++run;
            continue;
        }
        while (run > 15) {
            bits.put((*comp.ac)[0xf0].code, (*comp.ac)[0xf0].length);
            run -= 16;
        }
        const int size = bitLength(v);
        const int symbol = (run << 4) | size;
        bits.put((*comp.ac)[symbol].code, (*comp.ac)[symbol].length);
        bits.put(static_cast<uint32_t>(v < 0 ? v - 1 : v) & ((1u << size) - 1), size);
        run = 0;
    }
    if (run > 0) bits.put((*comp.ac)[0x00].code, (*comp.ac)[0x00].length);
}

void writeHuffmanTable(std::vector<uint8_t>& out, int tableClass, int id, const uint8_t bits[16],
                       const uint8_t* values) {
    int n = 0;
    for (int i = 0; i < 16; ++i) n += bits[i];
    out.push_back(static_cast<uint8_t>((tableClass << 4) | id));
    out.insert(out.end(), bits, bits + 16);
    out.insert(out.end(), values, values + n);
}

}  // namespace

bool writeJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, int quality) {
    if (rgb.size() != static_cast<size_t>(width) * height * 3 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "writeJpeg %s: pixel buffer has the wrong size\n", path.c_str());
        return false;
    }
    const auto lq = scaleQuant(kLumaQuant, quality);
    const auto cq = scaleQuant(kChromaQuant, quality);
    const auto dcL = buildCodes(kDcLumaBits, kDcValues);
    const auto dcC = buildCodes(kDcChromaBits, kDcValues);
    const auto acL = buildCodes(kAcLumaBits, kAcLumaValues);
    const auto acC = buildCodes(kAcChromaBits, kAcChromaValues);

    // Colour conversion (JFIF), samples shifted to -128..127.
    const size_t n = static_cast<size_t>(width) * height;
    Component comps[3] = {{std::vector<float>(n), &lq, &dcL, &acL},
                          {std::vector<float>(n), &cq, &dcC, &acC},
                          {std::vector<float>(n), &cq, &dcC, &acC}};
    for (size_t i = 0; i < n; ++i) {
        const float r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
        comps[0].plane[i] = 0.299f * r + 0.587f * g + 0.114f * b - 128.0f;
        comps[1].plane[i] = -0.168736f * r - 0.331264f * g + 0.5f * b;
        comps[2].plane[i] = 0.5f * r - 0.418688f * g - 0.081312f * b;
    }

    std::vector<uint8_t> out;
    out.insert(out.end(), {0xff, 0xd8});
    // JFIF header.
    out.insert(out.end(), {0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00,
                           0x01, 0x00, 0x00});
    // Quantisation tables (zigzag order).
    out.insert(out.end(), {0xff, 0xdb});
    put16(out, 2 + 2 * 65);
    out.push_back(0x00);
    for (int k = 0; k < 64; ++k) out.push_back(static_cast<uint8_t>(lq[kZigzag[k]]));
    out.push_back(0x01);
    for (int k = 0; k < 64; ++k) out.push_back(static_cast<uint8_t>(cq[kZigzag[k]]));
    // Frame header: three components, no subsampling.
    out.insert(out.end(), {0xff, 0xc0});
    put16(out, 8 + 3 * 3);
    out.push_back(8);
    put16(out, height);
    put16(out, width);
    out.push_back(3);
    out.insert(out.end(), {1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
    // Huffman tables.
    std::vector<uint8_t> dht;
    writeHuffmanTable(dht, 0, 0, kDcLumaBits, kDcValues);
    writeHuffmanTable(dht, 1, 0, kAcLumaBits, kAcLumaValues);
    writeHuffmanTable(dht, 0, 1, kDcChromaBits, kDcValues);
    writeHuffmanTable(dht, 1, 1, kAcChromaBits, kAcChromaValues);
    out.insert(out.end(), {0xff, 0xc4});
    put16(out, static_cast<int>(dht.size()) + 2);
    out.insert(out.end(), dht.begin(), dht.end());
    // Scan header.
    out.insert(out.end(), {0xff, 0xda});
    put16(out, 6 + 2 * 3);
    out.push_back(3);
    out.insert(out.end(), {1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});

    const auto table = dctTable();
    BitWriter bits(out);
    const int bw = (width + 7) / 8, bh = (height + 7) / 8;
    float block[64];
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            for (auto& comp : comps) {
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) {
                        // Edge blocks repeat the last row/column.
                        const int sx = std::min(bx * 8 + x, width - 1);
                        const int sy = std::min(by * 8 + y, height - 1);
                        block[y * 8 + x] = comp.plane[static_cast<size_t>(sy) * width + sx];
                    }
                encodeBlock(bits, comp, block, table);
            }
        }
    }
    bits.finish();
    out.insert(out.end(), {0xff, 0xd9});

    std::ofstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "writeJpeg: cannot open %s\n", path.c_str());
        return false;
    }
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace assetgen
