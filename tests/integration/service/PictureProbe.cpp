/*
 * Tries the body as PNG, then JPEG, then GIF, and keeps the first decode that succeeds. The
 * decoders share one Decoded, and a failed attempt can leave a size or pixels in it, so
 * decodePicture returns a fresh object when none succeeds. PNG and JPEG give packed 8-bit RGB, GIF
 * only its format and size.
 */
#include "integration/service/PictureProbe.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace servicetest {

namespace {

bool decodePng(const std::string& body, Decoded& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, body.data(), body.size())) return false;
    // PNG_IMAGE_SIZE depends on the format, so it is set before the resize: 10 by 4 pixels in RGB
    // need 10 * 4 * 3 = 120 bytes.
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return false;
    out.format = "png";
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return true;
}

struct JpegFailure {
    // Must stay the first member, because info->err points here and is cast back to the whole
    // JpegFailure.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

bool readJpeg(jpeg_decompress_struct* info, const std::string& body, Decoded* out) {
    // A libjpeg error in the calls below jumps back here with a nonzero value, so decodeJpeg
    // regains control and can destroy the decompressor.
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump)) return false;
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(body.data()), body.size());
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    out->width = static_cast<int>(info->output_width);
    out->height = static_cast<int>(info->output_height);
    out->rgb.resize(static_cast<std::size_t>(out->width) * out->height * 3);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = out->rgb.data() + static_cast<std::size_t>(info->output_scanline) * out->width * 3;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    out->format = "jpeg";
    return true;
}

bool decodeJpeg(const std::string& body, Decoded& out) {
    if (body.size() < 3 || static_cast<unsigned char>(body[0]) != 0xFF || static_cast<unsigned char>(body[1]) != 0xD8)
        return false;
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    // libjpeg's default handler exits the process; this one turns a broken picture into a false
    // result.
    failure.manager.error_exit = onJpegError;
    jpeg_create_decompress(&info);
    const bool ok = readJpeg(&info, body, &out);
    jpeg_destroy_decompress(&info);
    return ok;
}

struct GifSource {
    const std::string* body;
    std::size_t at;
};

int readGif(GifFileType* gif, GifByteType* to, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    // Caps the copy at what is left: with 10 bytes remaining, a request for 256 returns 10 and the
    // next one 0.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), source->body->size() - source->at);
    std::memcpy(to, source->body->data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

bool decodeGif(const std::string& body, Decoded& out) {
    if (body.compare(0, 6, "GIF89a") != 0 && body.compare(0, 6, "GIF87a") != 0) return false;
    GifSource source{&body, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readGif, &error);
    if (!gif) return false;
    const bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1;
    if (ok) {
        out.format = "gif";
        // This is the logical screen size, which can differ from the size of a single frame.
        out.width = gif->SWidth;
        out.height = gif->SHeight;
    }
    DGifCloseFile(gif, &error);
    return ok;
}

}  // namespace

Decoded decodePicture(const std::string& body) {
    Decoded out;
    if (decodePng(body, out) || decodeJpeg(body, out) || decodeGif(body, out)) return out;
    return Decoded();
}

}  // namespace servicetest
