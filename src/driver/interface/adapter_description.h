#pragma once

namespace egadrv {

// The text the image's description pointer leads to and the banner prints.
inline constexpr char adapter_description[] = "Enhanced Graphics Adapter 640x350 monochrome";
static_assert(sizeof adapter_description == 45);

// The driver's version line, as the banner prints it.
inline constexpr char version_text[] = "   V4.02   12-FEB-91\r\n";

// The notice driver_init prints for hosts that ask for it: one line, CR LF,
// then the "$" the DOS print service stops at.
inline constexpr char sign_on_notice[] =
    "egadrv: EGA 640x350 monochrome display driver loaded\r\n$";
static_assert(sizeof sign_on_notice <= 80);

}  // namespace egadrv
