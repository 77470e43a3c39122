// System's GL-facing helpers in a real Mesa context.
#include "app/System.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using democore::System;

TEST(SystemGL, CheckGLErrorReportsOnePendingErrorPerCall)
{
    // Helpers need a current context, so it is made first; REQUIRE_GL comes before the GL calls
    // that depend on it.
    GLTestContext ctx;
    REQUIRE_GL(ctx);
    LogCapture capture;
    // Mesa keeps a single error flag, so errors are raised one at a time.
    glEnable(0x7FFF); // GL_INVALID_ENUM
    System::instance().checkGLError("first");
    // The first call took the error off the flag, so this one logs nothing and only two messages
    // are expected below.
    System::instance().checkGLError("nothing pending");
    glLineWidth(-1.0f); // GL_INVALID_VALUE
    System::instance().checkGLError("second");
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"OpenGL error! first : GL_INVALID_ENUM",
                                                            "OpenGL error! second : GL_INVALID_VALUE"}));
}

TEST(SystemGL, ProjectionHelpersSetTheDocumentedMatrices)
{
    GLTestContext ctx(320, 200);
    REQUIRE_GL(ctx);
    System& system = System::instance();
    float m[16];

    // Matrices come back column by column: m[0] and m[5] scale x and y, m[12] and m[13] shift
    // them. A 1 by 1 area maps 0..1 onto -1..1, hence scale 2 and shift -1.
    system.setOrtho(1, 1);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[5], 2.0f);
    EXPECT_FLOAT_EQ(m[12], -1.0f);
    EXPECT_FLOAT_EQ(m[13], -1.0f);

    system.setOrthoWindow(); // pixels, y down
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 2.0f / 320.0f);
    EXPECT_FLOAT_EQ(m[5], -2.0f / 200.0f);
    // With the negative y scale, pixel row 0 maps to 1 (top) and row 200 to -1 (bottom).
    EXPECT_FLOAT_EQ(m[13], 1.0f);

    system.restorePerspective();
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_FLOAT_EQ(m[11], -1.0f); // a perspective projection
    EXPECT_NEAR(system.aspectRatio(), 1.6f, 1e-6f);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}
