#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

class CPictureElement;

// Import of BMP files into picture elements. Every file, whatever its depth,
// is taken in one 32-bit layout (bytes B, G, R, x per pixel) and made black
// and white there.

// The BMP file at its own size; a null image when it is no bitmap, cannot be
// read whole or takes more than 512 MB at 32 bits a pixel.
QImage LoadBitmapFile(const QString& path);

// `size` cut to the panel (192 x 64).
QSize CutToPanel(QSize size);

// B, G and R of each of `count` 4-byte pixels become 0xFF when the pixel's
// grey level trunc(0.299 R + 0.587 G + 0.114 B) is at least 100, else 0x00;
// the fourth byte is left alone.
void MakeBlackAndWhite32(uint8_t* pixels, int count);

// Fills `picture` from the file scaled (squeezed, not cropped) to `size`,
// which is at most 192 x 64: pixels, header and size. When the file can no
// longer be read the pixels stay cleared.
void ImportPicture(CPictureElement& picture, const QString& path, QSize size);
