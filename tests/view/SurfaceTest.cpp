#include <gtest/gtest.h>

#include "view/Surface.h"
#include "view/ViewPainting.h"

TEST(Surface, RowTableFollowsTheStrideFromTheTop) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t stride;
    };
    // An odd width pads each row of 16-bit pixels to a multiple of 4 bytes.
    for (const Case c : {Case{800, 456, 1600}, Case{801, 456, 1604}, Case{1, 3, 4}}) {
        SCOPED_TRACE(c.width);
        Surface s;
        ASSERT_EQ(s.Create(c.width, c.height, 16), 1);
        EXPECT_EQ(s.bytesPerLine, c.stride);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(s.rows[0]), s.pixels);
        for (int32_t i = 1; i < c.height; ++i)
            ASSERT_EQ(reinterpret_cast<uint8_t*>(s.rows[i]) - reinterpret_cast<uint8_t*>(s.rows[i - 1]),
                      c.stride);
        // A pixel written through the table is the shown image's pixel at that row.
        s.rows[c.height - 1][c.width - 1] = 0xF800;
        const QImage image = SurfaceImage(s);
        EXPECT_EQ(image.format(), QImage::Format_RGB16);
        EXPECT_EQ(image.bytesPerLine(), c.stride);
        EXPECT_EQ(image.constBits(), s.pixels) << "shown without a copy";
        EXPECT_EQ(image.pixel(c.width - 1, c.height - 1), qRgb(255, 0, 0));
        s.Destroy();
        EXPECT_FALSE(s.IsMade());
        EXPECT_EQ(s.rows, nullptr);
    }
}

TEST(Surface, SizesThatCannotBeMadeLeaveItEmptyWithTheAskedSize) {
    struct Case {
        int32_t width;
        int32_t height;
    };
    // A minimised window asks for width 0 and height -144; a client area of 144 rows for 0.
    for (const Case c : {Case{0, -144}, Case{800, 0}, Case{0, 456}}) {
        Surface s;
        EXPECT_EQ(s.Create(c.width, c.height, 16), 0);
        EXPECT_FALSE(s.IsMade());
        EXPECT_EQ(s.rows, nullptr);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_TRUE(SurfaceImage(s).isNull());
        s.Destroy();
    }
}

TEST(Surface, RemakingAtAnotherSizeReplacesThePicture) {
    Surface s;
    ASSERT_EQ(s.Create(100, 50, 16), 1);
    s.Destroy();
    s.Destroy();  // twice does no harm
    ASSERT_EQ(s.Create(30, 20, 16), 1);
    EXPECT_EQ(SurfaceImage(s).size(), QSize(30, 20));
    EXPECT_EQ(SurfaceImage(s).pixel(29, 19), qRgb(0, 0, 0));  // made zero-filled
}
