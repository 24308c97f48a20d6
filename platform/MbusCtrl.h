#pragma once
// The serial Modbus master control: one transaction at a time, RTU or ASCII, on a COM port.
// The program sets the properties, calls Refresh and waits (yielding) until Busy falls; the
// exchange runs in the owner's event loop (the device is opened and closed on a thread of its
// own) and Complete arrives as an event of that loop, never from within Refresh.
#include <QObject>
#include <QString>
#include <cstdint>

class QThread;
class MbusLine;

class MbusCtrl : public QObject
{
    Q_OBJECT
public:
    // Room for a full read: 125 registers, or 2000 bits packed 16 to a word.
    static constexpr int DataWordRoom = 125;
    // Result codes that the control itself produces (1 to 255 are the slave's exception codes).
    enum : int16_t {
        RsltOk = 0,
        RsltTmot = 0x100,     // no complete reply within TimeoutTrans
        RsltRead = 0x200,     // the port failed while reading, or the reply made no sense
        RsltOpen = 0x500,     // the port cannot be opened
        RsltWrit = 0x600,     // the request could not be written
        RsltBcst = 0x1200,    // a read addressed to everyone (node 0)
        RsltTerm = 0x1300,    // the control went away during the transaction
        RsltCrc = 0x1400,     // bad CRC or LRC
        RsltFctn = 0x1500,    // function, start or quantity that cannot be sent
        RsltAdpt = 0x1600,    // no such adapter
    };
    static constexpr int16_t AdptRlse = 255;  // parks the control on no port at all

    explicit MbusCtrl(QObject *pParent = nullptr);
    ~MbusCtrl() override;

    // Adapter n is COMn. A change of adapter gives up the port held so far (Busy until it is
    // given up); 255 holds none.
    int16_t Adapter() const { return m_nAdpt; }
    void setAdapter(int16_t nAdpt);
    // "baud,parity,data bits,stop bits", e.g. "9600,N,8,1". A text that does not parse is ignored.
    QString CommSettings() const { return m_sComm; }
    void setCommSettings(const QString &sComm);
    // 0 RTU, 1 ASCII.
    int16_t DataMode() const { return m_nMode; }
    void setDataMode(int16_t nMode) { m_nMode = nMode; }
    int16_t NodeAddress() const { return m_nNode; }
    void setNodeAddress(int16_t nNode) { m_nNode = nNode; }
    // Reply time-out in milliseconds, counted from the end of the request on the line.
    int32_t TimeoutTrans() const { return m_nTmot; }
    void setTimeoutTrans(int32_t nTmot) { m_nTmot = nTmot; }
    // 1: MemStart is the protocol address, counted from 0 (the only addressing this control knows).
    int16_t AddressType() const { return m_nAdTp; }
    void setAddressType(int16_t nAdTp) { m_nAdTp = nAdTp; }

    bool Busy() const { return m_bBusy; }
    // Busy only giving up the port after a change of adapter: Refresh may start a transaction,
    // which runs once the port has been given up.
    bool Rlsg() const { return m_bRlsg; }
    int16_t Function() const { return m_nFctn; }
    void setFunction(int16_t nFctn) { m_nFctn = nFctn; }
    QString MemStart() const { return m_sStrt; }
    void setMemStart(const QString &sStrt) { m_sStrt = sStrt; }
    // Registers, or bits for functions 1, 2, 5 and 15.
    int16_t MemQty() const { return m_nQnty; }
    void setMemQty(int16_t nQnty) { m_nQnty = nQnty; }
    int16_t Result() const { return m_nRslt; }
    // What the result code alone cannot say: for a port that cannot be opened, the COM number, its
    // device and the system's reason ("COM2 = /dev/ttyUSB7: No such file or directory"). Empty
    // otherwise.
    QString ResultNote() const { return m_sNote; }
    // Words outside the room read as 0 and are not stored.
    int16_t DataWord(int i) const;
    void setDataWord(int i, int16_t nValu);

    // Starts the transaction the properties describe. Ignored while a transaction is in flight.
    void Refresh();

    // The file that maps COM numbers to devices: comports.conf in the program's folder unless a
    // test points elsewhere (an empty path restores the default).
    static void PortConfSet(const QString &sPath);
    // The device of adapter n: the file's "COMn=" line, else /dev/ttyS<n-1>; empty when none.
    static QString PortDevice(int nAdpt);
    // The note of a failed opening of adapter nAdpt's device sDvce; sPort is the port layer's own
    // account, used where the system has none.
    static QString OpenFailText(int nAdpt, const QString &sDvce, const QString &sPort);

signals:
    void Complete();
    // Busy has fallen: after Complete, or once a released port has been given up.
    void Idle();

private:
    friend class MbusLine;
    void Done(int nRslt, const uint16_t *pWord, int nWord, const QString &sNote);
    void RlseDone();

    int16_t m_nAdpt = 1;
    QString m_sComm = QStringLiteral("9600,N,8,1");
    int16_t m_nMode = 0;
    int16_t m_nNode = 1;
    int32_t m_nTmot = 1000;
    int16_t m_nAdTp = 1;
    bool m_bBusy = false;
    bool m_bRlsg = false;  // busy only giving up the port
    bool m_bRlseAftr = false;  // give the port up once the transaction under way is over
    int16_t m_nFctn = 3;
    QString m_sStrt = QStringLiteral("0");
    int16_t m_nQnty = 1;
    int16_t m_nRslt = 0;
    QString m_sNote;
    int16_t m_aWord[DataWordRoom] = {};
    QThread *m_pThrd = nullptr;
    MbusLine *m_pLine = nullptr;
};
