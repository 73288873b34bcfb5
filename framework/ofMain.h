// Everything the framework offers, for code that wants all of it (addons are included separately).
#pragma once

#if __has_include("ofConstants.h")
#include "ofConstants.h"
#endif
#if __has_include("ofEvents.h")
#include "ofEvents.h"
#endif
#if __has_include("ofVec2f.h")
#include "ofVec2f.h"
#endif
#if __has_include("ofVec3f.h")
#include "ofVec3f.h"
#endif
#if __has_include("ofVec4f.h")
#include "ofVec4f.h"
#endif
#if __has_include("ofMatrix4x4.h")
#include "ofMatrix4x4.h"
#endif
#if __has_include("ofQuaternion.h")
#include "ofQuaternion.h"
#endif
#if __has_include("ofColor.h")
#include "ofColor.h"
#endif
#if __has_include("ofRectangle.h")
#include "ofRectangle.h"
#endif
#if __has_include("ofTypes.h")
#include "ofTypes.h"
#endif
#if __has_include("ofMath.h")
#include "ofMath.h"
#endif
#if __has_include("ofUtils.h")
#include "ofUtils.h"
#endif
#if __has_include("ofFileUtils.h")
#include "ofFileUtils.h"
#endif
#if __has_include("ofLog.h")
#include "ofLog.h"
#endif
#if __has_include("ofAppBaseWindow.h")
#include "ofAppBaseWindow.h"
#endif
#if __has_include("ofAppRunner.h")
#include "ofAppRunner.h"
#endif
#if __has_include("ofBaseApp.h")
#include "ofBaseApp.h"
#endif
#if __has_include("ofBaseRenderer.h")
#include "ofBaseRenderer.h"
#endif
#if __has_include("ofGraphics.h")
#include "ofGraphics.h"
#endif
#if __has_include("ofGLRenderer.h")
#include "ofGLRenderer.h"
#endif
#if __has_include("ofMesh.h")
#include "ofMesh.h"
#endif
#if __has_include("ofPolyline.h")
#include "ofPolyline.h"
#endif
#if __has_include("ofGLUtils.h")
#include "ofGLUtils.h"
#endif
#if __has_include("ofTexture.h")
#include "ofTexture.h"
#endif
#if __has_include("ofFbo.h")
#include "ofFbo.h"
#endif
#if __has_include("ofShader.h")
#include "ofShader.h"
#endif
#if __has_include("ofPixels.h")
#include "ofPixels.h"
#endif
#if __has_include("ofImage.h")
#include "ofImage.h"
#endif
#if __has_include("ofBitmapFont.h")
#include "ofBitmapFont.h"
#endif
#if __has_include("ofVboMesh.h")
#include "ofVboMesh.h"
#endif
#if __has_include("of3dPrimitives.h")
#include "of3dPrimitives.h"
#endif
#if __has_include("ofNode.h")
#include "ofNode.h"
#endif
#if __has_include("ofCamera.h")
#include "ofCamera.h"
#endif
#if __has_include("ofEasyCam.h")
#include "ofEasyCam.h"
#endif
#if __has_include("ofLight.h")
#include "ofLight.h"
#endif
#if __has_include("ofFog.h")
#include "ofFog.h"
#endif
#if __has_include("ofParameter.h")
#include "ofParameter.h"
#endif
#if __has_include("ofSoundStream.h")
#include "ofSoundStream.h"
#endif
