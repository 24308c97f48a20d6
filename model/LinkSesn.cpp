/*
 * Ends the link session, cutting its connections before it deletes the control it owns.
 */
#include "model/LinkSesn.h"

#include "platform/MbusCtrl.h"

#include <QObject>

void LinkSesnClr()
{
    QObject::disconnect(LinkSesn.OcxCnct);
    QObject::disconnect(LinkSesn.QuitCnct);
    QObject::disconnect(LinkSesn.RsetCnct);
    delete LinkSesn.OwnOcx;
    LinkSesn = LinkSesnRec{};
}
