/* Writes glyphs.py: the few Chinese characters the program's pictures and
 * the skin's buttons show, as coverage maps (one hex digit a pixel, 0 clear
 * to f full) in square cells of their pixel size, the baseline where the
 * font puts it. Run by hand when a text changes (its output is committed):
 *   cc render_glyphs.c $(pkg-config --cflags --libs freetype2) -o render_glyphs
 *   ./render_glyphs FONT.ttc SIZE:TEXT... > glyphs.py
 * The font is WenQuanYi Zen Hei (fonts-wqy-zenhei, which scripts/setup.sh
 * installs for Wine's Chinese texts). */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The next UTF-8 code point of *s, advancing it. */
static unsigned long next_code(const unsigned char** s)
{
    const unsigned char* p = *s;
    unsigned long c = *p++;
    int more = 0;
    if (c >= 0xF0) {
        c &= 0x07;
        more = 3;
    } else if (c >= 0xE0) {
        c &= 0x0F;
        more = 2;
    } else if (c >= 0xC0) {
        c &= 0x1F;
        more = 1;
    }
    while (more-- > 0 && (*p & 0xC0) == 0x80) {
        c = (c << 6) | (*p++ & 0x3F);
    }
    *s = p;
    return c;
}

int main(int argc, char** argv)
{
    FT_Library library;
    FT_Face face;
    if (argc < 3 || FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) {
        fprintf(stderr, "usage: render_glyphs FONT SIZE:TEXT...\n");
        return 1;
    }
    printf("# Made by render_glyphs.c from WenQuanYi Zen Hei: (size, character) ->\n");
    printf("# rows of coverage, one hex digit a pixel. Do not edit by hand. Made with:\n#");
    for (int a = 2; a < argc; ++a) {
        printf(" %s", argv[a]);
    }
    printf("\n");
    printf("GLYPHS = {\n");
    for (int a = 2; a < argc; ++a) {
        int size = atoi(argv[a]);
        const char* colon = strchr(argv[a], ':');
        if (size <= 0 || !colon) {
            return 1;
        }
        FT_Set_Pixel_Sizes(face, 0, (FT_UInt)size);
        int ascender = (int)(face->size->metrics.ascender >> 6);
        int descender = (int)(-face->size->metrics.descender >> 6);
        /* The cell's baseline: the font's ascent scaled into the cell. */
        int baseline = (size * ascender + (ascender + descender) / 2) / (ascender + descender);
        const unsigned char* s = (const unsigned char*)colon + 1;
        while (*s) {
            const unsigned char* start = s;
            unsigned long code = next_code(&s);
            if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) {
                return 1;
            }
            FT_GlyphSlot g = face->glyph;
            printf("    (%d, \"%.*s\"): [\n", size, (int)(s - start), (const char*)start);
            for (int y = 0; y < size; ++y) {
                printf("        \"");
                for (int x = 0; x < size; ++x) {
                    int gx = x - g->bitmap_left;
                    int gy = y - (baseline - g->bitmap_top);
                    int v = 0;
                    if (gx >= 0 && gy >= 0 && gx < (int)g->bitmap.width && gy < (int)g->bitmap.rows) {
                        v = g->bitmap.buffer[gy * g->bitmap.pitch + gx];
                    }
                    printf("%x", (v * 15 + 127) / 255);
                }
                printf("\",\n");
            }
            printf("    ],\n");
        }
    }
    printf("}\n");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
