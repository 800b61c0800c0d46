/*
 * Turns off Qt's on-disk shader cache through one application-wide attribute.
 */
#include "plot/opengl_application_attributes.h"

#include <QCoreApplication>

void SetOpenGLApplicationAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
}
