30                   view of this list: Asia
-95                  longitude of the view (west positive)
4096                 range of the view (statute miles)
0                    unused
Maps of the station, least detailed first: the last one that covers the view
is drawn. Columns: file name, centre latitude, centre longitude (west
positive), half-extent in minutes of arc, description.
* BEGIN *
WORLD.MAP,0,0,10800, The world
ASIA.MAP,33.5,-102.5,4071, Asia
RU-NAT.MAP,59.46,-103.66,2447, Russian Federation
AFRICA.MAP,1,-17.5,2362, Africa
SIBERIA.MAP,64,-120,1657, Siberia
CN-NAT.MAP,36.89,-104.17,1547, China
EUROPE.MAP,53,-10,1327, Europe
EASTASIA.MAP,36,-123,1172, East Asia
SOUTHAS.MAP,21,-79,1117, South Asia
MIDEAST.MAP,27,-44,1067, The Middle East
CENTASIA.MAP,45.5,-67,927, Central Asia
KZ-NAT.MAP,48.18,-66.9,862, Kazakhstan
RU-KYA.MAP,64.75,-96.21,824, Krasnoyarsk Krai
RU-SA.MAP,64.75,-134.15,772, Sakha Republic
SA-NAT.MAP,24.31,-45.12,611, Saudi Arabia
JAPANKOR.MAP,38,-135,546, Japan and Korea
IR-NAT.MAP,32.42,-53.68,518, Iran
RU-KHA.MAP,54.58,-138.83,505, Khabarovsk Krai
TR-NAT.MAP,38.96,-35.44,465, Turkey
RU-KAM.MAP,57.89,-165,449, Kamchatka Krai
RU-IRK.MAP,57.7,-107.35,421, Irkutsk Oblast
RU-CHU.MAP,65.97,-174.09,420, Chukotka Autonomous Okrug
UZ-NAT.MAP,41.39,-64.56,410, Uzbekistan
RU-KHM.MAP,62.13,-72.6,397, Khanty-Mansi Autonomous Okrug
AF-NAT.MAP,33.93,-67.68,382, Afghanistan
TM-NAT.MAP,38.97,-59.56,354, Turkmenistan
RU-BU.MAP,53.6,-107.79,346, Buryatia
RU-SAK.MAP,49.04,-146.1,346, Sakhalin Oblast
RU-YAN.MAP,67.56,-74.02,346, Yamalo-Nenets Autonomous Okrug
YE-NAT.MAP,15.8,-47.85,325, Yemen
RU-ZAB.MAP,53.78,-114.9,299, Zabaylkasky Krai
RU-AMU.MAP,52.95,-127.26,294, Amur Oblast
RU-MAG.MAP,62.58,-154.15,275, Magadan Oblast
IQ-NAT.MAP,33.18,-43.68,271, Iraq
OM-NAT.MAP,20.81,-55.86,269, Oman
KG-NAT.MAP,41.21,-74.78,266, Kyrgyzstan
RU-TOM.MAP,58.34,-82.21,241, Tomsk Oblast
RU-TY.MAP,51.76,-94,207, Tuva
RU-PRI.MAP,45.37,-134.73,201, Primorsky Krai
TJ-NAT.MAP,38.86,-71.26,195, Tajikistan
RU-SVE.MAP,59.03,-61.73,192, Sverdlovsk Oblast
RU-NVS.MAP,55.27,-80.09,183, Novosibirsk Oblast
SY-NAT.MAP,34.82,-38.99,181, Syria
RU-ALT.MAP,52.53,-82.49,181, Altai Krai
RU-TYU.MAP,57.54,-70.04,178, Tyumen Oblast
RU-OMS.MAP,56.01,-73.36,168, Omsk Oblast
GE-NAT.MAP,42.31,-43.37,161, Georgia
AE-NAT.MAP,24.29,-53.74,157, United Arab Emirates
RU-KEM.MAP,54.53,-86.95,154, Kemerovo Oblast
RU-CHE.MAP,54.2,-60.25,145, Chelyabinsk Oblast
JO-NAT.MAP,31.28,-37.14,138, Jordan
RU-KK.MAP,53.36,-89.87,136, Khakassia
AZ-NAT.MAP,40.15,-47.69,134, Azerbaijan
IL-NAT.MAP,31.39,-34.97,126, Israel
RU-KGN.MAP,55.53,-65.31,123, Kurgan Oblast
RU-AL.MAP,50.86,-86.92,121, Altai Republic
BASRA2.MAP,30.509,-47.78,100, Around Basra
KABUL2.MAP,34.528,-69.172,100, Around Kabul
RIYADH2.MAP,24.688,-46.722,100, Around Riyadh
DUBAI2.MAP,25.077,-55.309,100, Around Dubai
BAGHDAD2.MAP,33.341,-44.401,100, Around Baghdad
TEHRAN2.MAP,35.694,-51.422,100, Around Tehran
RU-YEV.MAP,48.57,-132.71,96, Jewish Autonomous Oblast
AM-NAT.MAP,40.07,-45.04,84, Armenia
IO-NAT.MAP,-6.34,-71.87,76, British Indian Ocean Territory
QA-NAT.MAP,25.32,-51.2,59, Qatar
LB-NAT.MAP,33.87,-35.88,58, Lebanon
KW-NAT.MAP,29.31,-47.49,57, Kuwait
PS-NAT.MAP,31.89,-34.9,48, Palestine
MANAMA.MAP,26.228,-50.586,40, Manama
DOHA.MAP,25.285,-51.531,40, Doha
DUSHANBE.MAP,38.536,-68.779,40, Dushanbe
ASHGABAT.MAP,37.95,-58.383,40, Ashgabat
BISHKEK.MAP,42.87,-74.59,40, Bishkek
ABUDHABI.MAP,24.451,-54.397,40, Abu Dhabi Island and Internal Islands City
MUSCAT.MAP,23.584,-58.408,40, Muscat
ALAHMADI.MAP,29.077,-48.084,40, Al Ahmadi
MAKKAHAL.MAP,21.427,-39.826,40, Makkah al Mukarramah
DAMMAM.MAP,26.434,-50.103,40, Dammam
HAIFA.MAP,32.818,-34.989,40, Haifa
KAHRIZ.MAP,34.384,-47.055,40, Kahriz
SHIRAZ.MAP,29.61,-52.531,40, Shiraz
TABRIZ.MAP,38.08,-46.292,40, Tabriz
HOMS.MAP,34.727,-36.723,40, Homs
GAZA.MAP,31.502,-34.467,40, Gaza
MOSUL.MAP,36.335,-43.119,40, Mosul
PASRAGAD.MAP,34.778,-48.472,40, Pasragad Branch
DAMASCUS.MAP,33.51,-36.291,40, Damascus
ALEPPO.MAP,36.201,-37.161,40, Aleppo
ALMATY.MAP,43.25,-76.917,40, Almaty
SANAA.MAP,15.355,-44.207,40, Sanaa
MEDINA.MAP,24.469,-39.614,40, Medina
ISFAHAN.MAP,32.652,-51.675,40, Isfahan
MASHHAD.MAP,36.298,-59.606,40, Mashhad
BEIRUT.MAP,33.893,-35.502,40, Beirut
TASHKENT.MAP,41.265,-69.216,40, Tashkent
JERUSALE.MAP,31.769,-35.216,40, Jerusalem
TELAVIV.MAP,32.081,-34.781,40, Tel Aviv
JEDDAH.MAP,21.49,-39.186,40, Jeddah
AMMAN.MAP,31.955,-35.945,40, Amman
BASRA.MAP,30.509,-47.78,40, Basra
KABUL.MAP,34.528,-69.172,40, Kabul
RIYADH.MAP,24.688,-46.722,40, Riyadh
DUBAI.MAP,25.077,-55.309,40, Dubai
BAGHDAD.MAP,33.341,-44.401,40, Baghdad
TEHRAN.MAP,35.694,-51.422,40, Tehran
BH-NAT.MAP,26.04,-50.53,22, Bahrain
CX-NAT.MAP,-10.5,-105.63,20, Christmas Island
