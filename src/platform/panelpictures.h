#pragma once
#include <QImage>

// The pictures the elements draw on the canvas: 24 key faces in three looks,
// the pointing hand and four lamps, each 48 x 48, drawn once by our own code the
// first time they are asked for and kept by resource id.
namespace platform {

// Looks of a key picture.
enum KeyLook { kKeyNormal = 0, kKeyInverse = 1, kKeyInvisible = 2 };

// Resource ids of the pictures that are not key faces.
enum PictureId {
    kHandPicture = 194,
    kLampRoundDark = 195,
    kLampRoundLit = 196,
    kLampSquareDark = 197,
    kLampSquareLit = 198,
};

// Number of panel keys; key codes are in element order ('←' '→' '↑' '↓' ESC SET
// ENT ALM '0'-'9' '+/-' CLR F1-F4).
constexpr int kKeyCount = 24;

// Resource id of key `code`'s picture in `look`; -1 for a code outside 0-23.
int KeyPictureId(int code, KeyLook look);

// The picture with resource id `id`; a null image for an id without picture.
const QImage& LoadPicture(int id);

// `picture` stretched to width x height the way the canvas stretches its
// pictures: when shrinking, the pixels that fall together are combined keeping
// the darkest (black lines survive), when enlarging each pixel is repeated.
// A null image for an empty size.
QImage StretchPicture(const QImage& picture, int width, int height);

} // namespace platform
